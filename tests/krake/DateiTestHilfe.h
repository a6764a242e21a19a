#pragma once
// Fresh seams and a fresh program state for each test function, over the
// files of a first start.
#include "Dateien.h"
#include "TestPlattform.h"
#include "Zustand.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

namespace kk::test {

class FrischeDateien {
protected:
    std::unique_ptr<TestPlattform> p;
    std::unique_ptr<Zustand> z;

    void anfangen() {
        p = std::make_unique<TestPlattform>();
        z = std::make_unique<Zustand>();
    }
    void aufhoeren() {
        z.reset();
        p.reset();
    }
};

inline QJsonObject alsObjekt(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

} // namespace kk::test
