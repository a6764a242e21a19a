// Ten years of four users, 72,000 bookings each (600 a month), in the
// archive: how long opening it and the year view's queries take, and the
// peak memory. Budget: a year's view under 100 ms. Prints figures.
#include "Archiv.h"
#include "ArchivAbfrage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace kk;

namespace {

constexpr int kJahre = 10;
// Must agree with the day number 42370.0 in the fill, which is 1 January 2016; the queries derive
// their year from this constant.
constexpr int kErstesJahr = 2016;

// Peak resident memory of the process so far, in KiB on Linux. It is a high-water mark, so it does
// not fall when memory is freed.
long spitzeKb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("Archiv.sqlite"));
    QElapsedTimer t;
    t.start();
    {
        // The enclosing block ends this object before the rounds below open the same file with
        // objects of their own.
        Archiv archiv(pfad);
        for (int u = 1; u <= 4; ++u) {
            std::vector<JournalBuchung> liste;
            // 10 years × 12 months × 600 entries = 72,000, so the list fills without reallocating.
            liste.reserve(72000);
            for (int j = 0; j < kJahre; ++j)
                for (int m = 1; m <= 12; ++m)
                    for (int e = 0; e < 600; ++e) {
                        JournalBuchung b;
                        b.benutzer = uint8_t(u);
                        b.monat = m;
                        b.eintrag = e;
                        // 1.1. of the year counted from 1899-12-30, roughly; the
                        // month's day from the entry.
                        b.zeitpunkt = 42370.0 + j * 365.25 + (m - 1) * 30.4 + e / 25.0 + 0.02;
                        b.dauer = 0.01;
                        b.kosten = 0.05 + (e % 7) * 0.11;
                        b.tarifName = u % 2 ? QStringLiteral("Ortstarif") : QStringLiteral("Fern");
                        liste.push_back(b);
                    }
            if (!archiv.buchen(liste, u % 2 ? 9.95 : 4.5).ok()) {
                std::fprintf(stderr, "Füllen gescheitert\n");
                return 1;
            }
        }
    }
    std::printf("Füllen (288.000 Buchungen, einmalig): %.0f ms\n", ms(t));
    // Taken before the queries, so that the difference printed at the end is only what they add to
    // the peak; it is 0 if they stay below the peak of the fill.
    const long kbVorher = spitzeKb();

    for (int runde = 0; runde < 3; ++runde) {
        t.restart();
        // Constructed inside the timed span, so the opening figure covers the constructor as well
        // as oeffnen().
        Archiv archiv(pfad);
        if (!archiv.oeffnen().ok()) return 1;
        const double oeffnen = ms(t);
        t.restart();
        const auto jahre = ArchivJahre(archiv);
        const double jahreMs = ms(t);
        t.restart();
        // 2016 + 5 = 2021 lies within the filled years, and so does the year before it.
        const auto v = ArchivMitVorjahr(archiv, 2, kErstesJahr + 5);
        const double jahrMs = ms(t);
        t.restart();
        const auto alle = ArchivJahresmonateAlle(archiv, kErstesJahr + 5);
        const double alleMs = ms(t);
        t.restart();
        const auto mehr = ArchivUeberzaehlige(archiv, 1, 3, kErstesJahr + 5, 0, 600);
        const double mehrMs = ms(t);
        // Tested after the last timing, so the checks stay out of the figures, and before
        // jahre->size() needs a value.
        if (!jahre || !v || !alle || !mehr) return 1;
        std::printf("Runde %d: Öffnen %.2f ms, Jahre (%zu) %.2f ms, Jahr mit Vorjahr %.2f ms, "
                    "alle Benutzer %.2f ms, Öffnen bis Jahresansicht %.2f ms, "
                    "Überzählige eines Monats %.2f ms\n",
                    runde + 1, oeffnen, jahre->size(), jahreMs, jahrMs, alleMs,
                    oeffnen + jahreMs + jahrMs, mehrMs);
    }
    std::printf("Spitze des Speichers: %ld KiB nach dem Füllen, %ld KiB nach den Abfragen "
                "(+%ld KiB)\n",
                kbVorher, spitzeKb(), spitzeKb() - kbVorher);
    return 0;
}
