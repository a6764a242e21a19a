/*
 * Lets tests script and observe what the program asks of its surroundings. Each dialog call goes
 * on record, then runs the test's hook if one is set, and only then takes its answer from the
 * queue, so a hook can still queue the answer to the box it runs in. A notice is just recorded.
 * TestPlattform hands out pointers to its own members, so it has to outlive the code that uses
 * them. The remaining helpers read and write files and cap their size.
 */
#include "TestPlattform.h"

#include "DatumZeit.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

namespace kk::test {

// An empty queue and a scripted cancel both come back as an invalid QVariant, which toBool() turns
// into false.
QVariant TestDialoge::naechste() {
    if (antworten.empty()) return {};
    QVariant v = antworten.front();
    antworten.pop_front();
    return v;
}

void TestDialoge::zeige(const Gezeigt& g) {
    // Recorded before the hook runs: a box opened from inside the hook is listed after this one,
    // and takes its answer first.
    gezeigt << g;
    if (waehrend) waehrend(g);
}

void TestDialoge::nachricht(const QString& text) {
    zeige({QStringLiteral("nachricht"), {}, text, {}});
}

bool TestDialoge::bestaetigung(const QString& text) {
    zeige({QStringLiteral("bestaetigung"), QStringLiteral("Bestätigen"), text, {}});
    return naechste().toBool();
}

bool TestDialoge::warnung(const QString& text) {
    zeige({QStringLiteral("warnung"), QStringLiteral("Warnung"), text, {}});
    return naechste().toBool();
}

void TestDialoge::fehlerbox(const QString& text) {
    zeige({QStringLiteral("fehlerbox"), QStringLiteral("Fehler"), text, {}});
}

void TestDialoge::ausnahme(const QString& text) {
    zeige({QStringLiteral("ausnahme"), {}, text, {}});
}

bool TestDialoge::wiederholen(const QString& text) {
    zeige({QStringLiteral("wiederholen"), {}, text, {}});
    return naechste().toBool();
}

QString TestDialoge::eingabe(const QString& titel, const QString& prompt,
                             const QString& vorschlag) {
    zeige({QStringLiteral("eingabe"), titel, prompt, vorschlag});
    const QVariant v = naechste();
    // A scripted empty string is valid and is returned as such; only an invalid QVariant falls
    // back to the proposal.
    return v.isValid() ? v.toString() : vorschlag;
}

std::optional<QString> TestDialoge::kennwort(const QString& titel, const QString& prompt) {
    zeige({QStringLiteral("kennwort"), titel, prompt, {}});
    const QVariant v = naechste();
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

void TestDialoge::hinweis(const QString& text) {
    // Recorded only: a notice does not wait, so nothing runs inside it.
    gezeigt.append({QStringLiteral("hinweis"), {}, text, {}});
}

QString TestDialoge::speicherDatei(QWidget*, const QString& vorschlag, const QString& filter,
                                   QString* gewaehlt) {
    zeige({QStringLiteral("speichern"), {}, filter, vorschlag});
    // With "A (*.a);;B (*.b)" and no chosen filter set, the caller gets "A (*.a)", even if the box
    // is then cancelled.
    if (gewaehlt)
        *gewaehlt = gewaehlterFilter.isEmpty() ? filter.section(QStringLiteral(";;"), 0, 0)
                                               : gewaehlterFilter;
    const QVariant v = naechste();
    return v.isValid() ? v.toString() : QString();
}

bool TestDialoge::druckDialog(QWidget*, QPrinter& drucker) {
    zeige({QStringLiteral("drucken"), {}, {}, {}});
    if (druckerEinrichten) druckerEinrichten(drucker);
    return naechste().toBool();
}

QStringList TestDialoge::texte() const {
    QStringList l;
    for (const auto& g : gezeigt)
        l << g.text;
    return l;
}

TestPlattform::TestPlattform() {
    plattform() = Plattform{&uhr, &link, &dialoge, &oeffner, &verzeichnis};
    auswahldialoge() = &dialoge;
}

TestPlattform::~TestPlattform() {
    // Otherwise the global table would keep pointing at members about to be destroyed.
    plattform() = Plattform{};
    auswahldialoge() = nullptr;
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    // A failed check returns from this function only; the calling test carries on with its next
    // statement.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QByteArray alsBytes(const std::vector<uint8_t>& inhalt) {
    return QByteArray(reinterpret_cast<const char*>(inhalt.data()),
                      static_cast<qsizetype>(inhalt.size()));
}

void schreiben(const QString& pfad, const std::vector<uint8_t>& inhalt) {
    schreiben(pfad, alsBytes(inhalt));
}

Dateigrenze::Dateigrenze(unsigned long bytes) {
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    alt_ = r.rlim_cur;
    // By default this signal ends the process; ignored, the write itself fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // Just the soft limit is lowered, so aufheben can raise it again without privileges.
    r.rlim_cur = bytes;
    aktiv_ = ::setrlimit(RLIMIT_FSIZE, &r) == 0;
}

Dateigrenze::~Dateigrenze() {
    aufheben();
}

void Dateigrenze::aufheben() {
    // Makes the destructor harmless after an early call, and after a limit that could not be set.
    if (!aktiv_) return;
    rlimit r{};
    ::getrlimit(RLIMIT_FSIZE, &r);
    r.rlim_cur = alt_;
    ::setrlimit(RLIMIT_FSIZE, &r);
    aktiv_ = false;
}

double Zeitpunkt(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
    return kodiereDatumZeit({jahr, monat, tag, stunde, minute, sekunde, 0});
}

} // namespace kk::test
