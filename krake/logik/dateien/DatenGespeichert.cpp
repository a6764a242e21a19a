/*
 * Holds one process-wide callback that BeimDatenSpeichern replaces and DatenGespeichert calls, if
 * one is set.
 */
#include "Dateien.h"

#include <utility>

namespace kk {
namespace {

std::function<void()>& folge() {
    static std::function<void()> f;
    return f;
}

} // namespace

void BeimDatenSpeichern(std::function<void()> f) {
    folge() = std::move(f);
}

void DatenGespeichert() {
    if (folge()) folge()();
}

} // namespace kk
