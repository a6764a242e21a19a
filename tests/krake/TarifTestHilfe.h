#pragma once
// A tariff record as a test needs it.
#include "Records.h"

namespace kk::test {

inline TTarif Tarif(const char* name, double preis, double einwahl, double grund = 0) {
    TTarif t;
    t.Name.setzeText(name);
    t.Preis = preis;
    t.Einwahl = einwahl;
    t.Grundgebuehr = grund;
    return t;
}

} // namespace kk::test
