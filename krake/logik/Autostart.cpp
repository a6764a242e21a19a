/*
 * Writes, reads and removes the desktop file that starts the program with the session.
 * AutostartBefehl makes the Exec value for a program path; AutostartInhalt puts it into the entry,
 * and AutostartLesen compares the stored value with a freshly made one. The two must therefore
 * keep using the same function, or an entry just written would count as Veraltet. Nothing is
 * remembered between calls: the path is worked out from the environment each time.
 */
#include "Autostart.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kk {

namespace {

const QString kDateiname = QStringLiteral("de.kostenkrake.Kostenkrake.desktop");

// A larger file is no entry of ours.
constexpr qint64 kHoechstens = 64 * 1024;

bool reserviert(QChar c) {
    static const QString zeichen = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return zeichen.contains(c);
}

// The escapes of a string value: applied after the quoting of arguments.
QString wertMaskiert(const QString& s) {
    QString aus;
    for (const QChar c : s) {
        if (c == u'\\')
            aus += QStringLiteral("\\\\");
        else if (c == u'\n')
            aus += QStringLiteral("\\n");
        else if (c == u'\t')
            aus += QStringLiteral("\\t");
        else if (c == u'\r')
            aus += QStringLiteral("\\r");
        else
            aus += c;
    }
    return aus;
}

} // namespace

QString AutostartOrdner() {
    // Only an absolute path counts, as the base directory rules say.
    const QString konfig = qEnvironmentVariable("XDG_CONFIG_HOME");
    const QString basis =
        QDir::isAbsolutePath(konfig) ? konfig : QDir::homePath() + QStringLiteral("/.config");
    return basis + QStringLiteral("/autostart");
}

QString AutostartPfad() {
    return AutostartOrdner() + u'/' + kDateiname;
}

QString ExecArgument(const QString& argument) {
    // Two layers of escaping, in this order: first the argument is quoted, then wertMaskiert
    // doubles the backslashes this added. /opt/a$b becomes "/opt/a\$b" and finally "/opt/a\\$b" in
    // the file.
    QString a = argument;
    a.replace(u'%', QStringLiteral("%%")); // not a field code
    if (std::any_of(a.begin(), a.end(), reserviert)) {
        QString zitiert = QStringLiteral("\"");
        for (const QChar c : a) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') zitiert += u'\\';
            zitiert += c;
        }
        a = zitiert + u'"';
    }
    return wertMaskiert(a);
}

QString AutostartBefehl(const QString& programm) {
    if (QFileInfo(programm).absolutePath() == kPaketProgrammordner)
        return QStringLiteral("kostenkrake");
    return ExecArgument(programm);
}

QByteArray AutostartInhalt(const QString& programm) {
    // The command goes in with a single arg() call. A path may itself hold text like %1, which a
    // further arg() would replace.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kostenkrake\n"
                          "Comment=Zeigt Online-Zeit und Kosten der Wählverbindung und führt "
                          "ein Monatskonto\n"
                          "Exec=%1\n"
                          "Icon=kostenkrake\n"
                          "Terminal=false\n")
        .arg(AutostartBefehl(programm))
        .toUtf8();
}

Autostart AutostartLesen(const QString& programm, QString* befehl) {
    const auto gelesen = DateiLesen(AutostartPfad(), kHoechstens);
    // An entry that cannot be read is not reported as missing; `befehl` then keeps its old value.
    if (!gelesen.ok()) return Autostart::Veraltet;
    if (!gelesen->vorhanden) return Autostart::Fehlt;
    QString exec;
    bool verborgen = false, eintrag = false;
    for (const QString& roh : QString::fromUtf8(gelesen->bytes).split(u'\n')) {
        const QString zeile = roh.trimmed();
        if (zeile.startsWith(u'[')) {
            // Keys count only inside this group, so an Exec line of another group, such as a
            // desktop action, is passed over.
            eintrag = zeile == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype gleich = zeile.indexOf(u'=');
        if (!eintrag || gleich < 0) continue;
        const QString schluessel = zeile.left(gleich).trimmed();
        const QString wert = zeile.mid(gleich + 1).trimmed();
        if (schluessel == QStringLiteral("Exec")) exec = wert;
        // A hidden entry counts as removed.
        if (schluessel == QStringLiteral("Hidden")) verborgen = wert == QStringLiteral("true");
    }
    if (verborgen) return Autostart::Fehlt;
    if (befehl) *befehl = exec;
    // Both sides are in the escaped form of the file, so the stored value needs no decoding.
    return exec == AutostartBefehl(programm) ? Autostart::Aktuell : Autostart::Veraltet;
}

Ergebnis AutostartSetzen(const QString& programm, bool an) {
    const QString pfad = AutostartPfad();
    // A link there (to a menu entry, say) is replaced, not what it leads to.
    if (!an || QFileInfo(pfad).isSymLink()) {
        // Switching off ends here with the result of the removal; switching on goes further only
        // if the link is gone.
        Ergebnis weg = DateiEntfernen(pfad);
        if (!an || !weg.ok()) return weg;
    }
    QDir().mkpath(AutostartOrdner());
    Schreibart art;
    art.neuModus = 0644;
    return DateiErsetzen(pfad, AutostartInhalt(programm), art);
}

} // namespace kk
