#pragma once
// Fresh seams for each test function, over the state and files of a first
// start.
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

    void anfangen() {
        p = std::make_unique<TestPlattform>();
        ZustandZuruecksetzen();
        DateienZuruecksetzen();
    }
    void aufhoeren() { p.reset(); }
};

inline QJsonObject alsObjekt(const QByteArray& text) {
    return QJsonDocument::fromJson(text).object();
}

} // namespace kk::test
