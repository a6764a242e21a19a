/*
 * Carries out program-group commands by writing freedesktop menu files. Ausfuehren parses the text
 * and runs its commands in order: creategroup and showgroup set the active group aktiv_, and
 * additem files its entry under that group's category, so a group command belongs before it. A
 * failing step leaves its reason in fehler_, which Ausfuehren returns; commands that ran earlier
 * stay done. The hex stem of a user's own group links its .directory file, its .menu file and its
 * category, and Gruppen reads those groups back from the disk.
 */
#include "Programmgruppen.h"

#include "Datei.h"
#include "Desktopeintrag.h"
#include "Gruppenbefehle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

// Resources of a static library need this once, outside any namespace.
static void iconRessourceLaden() {
    Q_INIT_RESOURCE(setup);
}

namespace kk::setup {

namespace {

// Pairs a displayed group name with the menu category its entries get. createGroup writes no files
// for these groups.
struct Standardgruppe {
    const char* name;
    const char* kategorie;
};

// The main categories of the freedesktop menu, under their German names.
constexpr Standardgruppe kStandardgruppen[] = {
    {"Zubehör", "Utility"},
    {"Internet", "Network"},
    {"Büro", "Office"},
    {"Bildung", "Education"},
    {"Entwicklung", "Development"},
    {"Grafik", "Graphics"},
    {"Multimedia", "AudioVideo"},
    {"Spiele", "Game"},
    {"Wissenschaft", "Science"},
    {"Einstellungen", "Settings"},
    {"System", "System"},
};

// nullptr means the name is not a standard group. Case counts: "internet" is not "Internet" and
// would become a group of its own.
const char* standardKategorie(const QString& name) {
    for (const auto& g : kStandardgruppen)
        if (name == QString::fromUtf8(g.name)) return g.kategorie;
    return nullptr;
}

// Creates the folder and the ones above it; 0, or the errno of the first
// folder that could not be made, named in `wo`.
int ordnerAnlegen(const QString& pfad, QString& wo) {
    // Goes down from the root, so for "/a/b" it checks or makes "/a" first, then "/a/b". `wo`
    // follows along and names the failing folder when the loop returns early.
    QString teil;
    const QString absolut = QDir::cleanPath(QDir(pfad).absolutePath());
    for (const QString& stueck : absolut.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        teil += QLatin1Char('/') + stueck;
        wo = teil;
        const QByteArray n = QFile::encodeName(teil);
        struct stat st;
        if (::stat(n.constData(), &st) == 0) {
            // Something other than a folder is in the way; schreiben has its own wording for this
            // code.
            if (!S_ISDIR(st.st_mode)) return ENOTDIR;
            continue;
        }
        // EEXIST is no failure: another process may have made the folder since the stat above.
        if (::mkdir(n.constData(), 0777) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

// Why a group or item name is refused; empty when it is allowed.
QString namensMangel(const QString& name) {
    // NameZulaessig alone decides. The tests below only look for the reason, and control
    // characters are what remains once the others are ruled out, so a new rule there needs its own
    // test here.
    if (NameZulaessig(name.toStdString())) return {};
    if (name.isEmpty()) return QStringLiteral("er ist leer");
    if (name.contains(QLatin1Char('/')))
        return QStringLiteral("er darf keinen Schrägstrich \"/\" enthalten");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("\".\" und \"..\" sind keine Namen");
    if (name.toUtf8().size() > 100) return QStringLiteral("er ist länger als 100 Byte");
    return QStringLiteral("er darf keine Steuerzeichen enthalten");
}

QString umgebung(const char* name, const QString& ersatz) {
    const QString wert = qEnvironmentVariable(name);
    // An unset or empty variable is not an absolute path either, so it leads to the replacement as
    // well.
    return QDir::isAbsolutePath(wert) ? wert : ersatz;
}

// Name= of a .directory file we wrote.
QString verzeichnisName(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    while (!f.atEnd()) {
        QString zeile = QString::fromUtf8(f.readLine());
        if (zeile.endsWith(QLatin1Char('\n'))) zeile.chop(1);
        if (!zeile.startsWith(QLatin1String("Name="))) continue;
        QString wert;
        // Starts behind "Name=", which has 5 characters, and undoes DesktopString: \s becomes a
        // blank and a doubled backslash a single one. Its other escapes stand for control
        // characters, which createGroup does not accept in a name. A lone backslash at the end is
        // kept as it is.
        for (qsizetype i = 5; i < zeile.size(); ++i) {
            if (zeile[i] != QLatin1Char('\\') || i + 1 == zeile.size()) {
                wert += zeile[i];
                continue;
            }
            const QChar c = zeile[++i];
            wert += c == QLatin1Char('s') ? QChar(u' ') : c;
        }
        return wert;
    }
    return {};
}

} // namespace

MenueOrte MenueOrte::ausUmgebung() {
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty()) home = QDir::homePath();
    return {umgebung("XDG_DATA_HOME", home + QStringLiteral("/.local/share")),
            umgebung("XDG_CONFIG_HOME", home + QStringLiteral("/.config"))};
}

ProgrammgruppenDienst::ProgrammgruppenDienst(MenueOrte orte) : orte_(std::move(orte)) {
    // Has to happen before addItem opens the icon under ":/".
    iconRessourceLaden();
}

QString ProgrammgruppenDienst::AnwendungsOrdner() const {
    return orte_.daten + QStringLiteral("/applications");
}

QString ProgrammgruppenDienst::IconDatei() const {
    return orte_.daten + QStringLiteral("/icons/hicolor/scalable/apps/kostenkrake.svg");
}

QStringList ProgrammgruppenDienst::Gruppen() const {
    QStringList namen;
    for (const auto& g : kStandardgruppen)
        namen << QString::fromUtf8(g.name);
    QDir ordner(orte_.daten + QStringLiteral("/desktop-directories"));
    QStringList eigene;
    for (const QString& datei :
         ordner.entryList({QStringLiteral("kostenkrake-*.directory")}, QDir::Files)) {
        const QString name = verzeichnisName(ordner.filePath(datei));
        // Leaves out files without a readable name and names already listed, standard ones
        // included.
        if (!name.isEmpty() && !namen.contains(name) && !eigene.contains(name)) eigene << name;
    }
    // Only the user's own groups are sorted, by the rules of the locale; the standard ones stay in
    // front in table order.
    std::sort(eigene.begin(), eigene.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    return namen + eigene;
}

Antwort ProgrammgruppenDienst::Anfrage(const QString& element) const {
    // No answer for an unknown item, as opposed to an empty text.
    if (element.compare(QLatin1String("Groups"), Qt::CaseInsensitive) != 0) return std::nullopt;
    // The last name gets its CR LF too; GruppenZerlegen steps over two characters after each name.
    QString antwort;
    for (const QString& g : Gruppen())
        antwort += g + QStringLiteral("\r\n");
    return antwort;
}

// Makes the missing folders first, then writes the file. On false, fehler_ holds a full sentence
// for the user.
bool ProgrammgruppenDienst::schreiben(const QString& pfad, const std::string& inhalt) {
    const QString ordner = QFileInfo(pfad).absolutePath();
    QString wo;
    if (const int fehler = ordnerAnlegen(ordner, wo)) {
        fehler_ =
            QStringLiteral("Der Ordner \"") + wo +
            QStringLiteral("\" konnte nicht angelegt werden: ") +
            (fehler == ENOTDIR ? QStringLiteral("Dort liegt eine Datei.") : SystemGrund(fehler));
        return false;
    }
    if (const Ergebnis g = DateiErsetzen(pfad, QByteArray::fromStdString(inhalt)); !g.ok()) {
        fehler_ = QStringLiteral("Die Datei \"") + pfad +
                  QStringLiteral("\" konnte nicht geschrieben werden: ") + g.grund();
        return false;
    }
    return true;
}

// `art` is the beginning of the message, such as "Der Gruppenname". fehler_ is left alone when the
// name is allowed.
bool ProgrammgruppenDienst::nameErlaubt(const QString& art, const QString& name) {
    const QString mangel = namensMangel(name);
    if (mangel.isEmpty()) return true;
    fehler_ = art + QStringLiteral(" \"") + name + QStringLiteral("\" ist nicht zulässig: ") +
              mangel + QLatin1Char('.');
    return false;
}

Ergebnis ProgrammgruppenDienst::Ausfuehren(const QString& befehle) {
    // Clears the reason left by an earlier call.
    fehler_.clear();
    const auto gelesen = BefehleLesen(befehle.toStdString());
    if (!gelesen) {
        fehler_ = QStringLiteral("Der Befehl \"") + befehle.trimmed() +
                  QStringLiteral("\" ist nicht lesbar.");
        return Ergebnis::Fehler(fehler_);
    }
    for (const auto& b : *gelesen) {
        // Command names are matched without regard to case; group and item names keep theirs.
        const QString name = QString::fromStdString(b.name).toLower();
        auto arg = [&b](size_t i) {
            // A missing argument reads as empty, so "[AddItem(x)]" reaches addItem with an empty
            // name. Further arguments, such as the number in CreateGroup or the icon path in
            // AddItem, are not used.
            return i < b.argumente.size() ? QString::fromStdString(b.argumente[i]) : QString();
        };
        bool ok = false;
        if (name == QLatin1String("creategroup") && !b.argumente.empty())
            ok = createGroup(arg(0));
        else if (name == QLatin1String("showgroup") && !b.argumente.empty())
            ok = showGroup(arg(0));
        else if (name == QLatin1String("additem") && !b.argumente.empty())
            ok = addItem(arg(0), arg(1));
        else
            fehler_ = QStringLiteral("Der Befehl \"") + QString::fromStdString(b.name) +
                      QStringLiteral("\" ist unbekannt oder unvollständig.");
        // The first failure ends the run, so an item is not filed after its group command failed.
        if (!ok) return Ergebnis::Fehler(fehler_);
    }
    return {};
}

bool ProgrammgruppenDienst::createGroup(const QString& name) {
    if (standardKategorie(name)) {
        aktiv_ = name;
        return true;
    }
    const auto stamm = GruppenDateiname(name.toStdString());
    // GruppenDateiname and nameErlaubt both go by NameZulaessig, so without a stem this returns
    // false and sets the reason.
    if (!stamm) return nameErlaubt(QStringLiteral("Der Gruppenname"), name);
    const QString id = QString::fromStdString(*stamm);
    // The name is free text and has to be escaped; a leading blank would be lost without it.
    const std::string verzeichnis =
        "[Desktop Entry]\nType=Directory\nName=" + DesktopString(name.toStdString()) +
        "\nIcon=folder\n";
    // Adds a submenu to the Applications menu that collects the entries of category "X-" plus the
    // stem, the same text that kategorie builds. Only the stem goes into the XML, not the name, so
    // nothing needs escaping here.
    const std::string menue = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                              " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
                              "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
                              id.toStdString() + "</Name>\n    <Directory>" + id.toStdString() +
                              ".directory</Directory>\n    <Include>\n      <Category>X-" +
                              id.toStdString() +
                              "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
    // The || stops at the first file that fails, and aktiv_ then keeps its former value.
    if (!schreiben(orte_.daten + QStringLiteral("/desktop-directories/") + id +
                       QStringLiteral(".directory"),
                   verzeichnis) ||
        !schreiben(orte_.konfig + QStringLiteral("/menus/applications-merged/") + id +
                       QStringLiteral(".menu"),
                   menue))
        return false;
    aktiv_ = name;
    return true;
}

bool ProgrammgruppenDienst::showGroup(const QString& name) {
    // Gruppen reads the folder anew on each call, so a group created by an earlier command of the
    // same text is found.
    if (!Gruppen().contains(name)) {
        fehler_ = name.isEmpty() ? QStringLiteral("Es ist keine Programmgruppe gewählt.")
                                 : QStringLiteral("Die Programmgruppe \"") + name +
                                       QStringLiteral("\" gibt es nicht.");
        return false;
    }
    aktiv_ = name;
    return true;
}

// "Spiele" gives "Game"; a group "Foo" of the user's own gives "X-kostenkrake-466f6f", which has
// to equal the category in its .menu file.
QString ProgrammgruppenDienst::kategorie(const QString& gruppe) const {
    if (const char* k = standardKategorie(gruppe)) return QString::fromUtf8(k);
    if (const auto stamm = GruppenDateiname(gruppe.toStdString()))
        return QStringLiteral("X-") + QString::fromStdString(*stamm);
    return QStringLiteral("Utility"); // no group made active: Zubehör
}

bool ProgrammgruppenDienst::addItem(const QString& programm, const QString& name) {
    if (programm.isEmpty()) {
        fehler_ = QStringLiteral("Es ist kein Programm für den Menüeintrag angegeben.");
        return false;
    }
    // Without a name the program's file name serves: "/opt/Krake" gives the entry "Krake" in
    // "krake.desktop".
    const QString eintragName = name.isEmpty() ? QFileInfo(programm).fileName() : name;
    const auto stamm = EintragDateiname(eintragName.toStdString());
    if (!stamm) return nameErlaubt(QStringLiteral("Der Name des Menüeintrags"), eintragName);

    QFile icon(QStringLiteral(":/kostenkrake.svg"));
    if (!icon.open(QIODevice::ReadOnly)) {
        fehler_ = QStringLiteral("Das Programmsymbol fehlt im Setup.");
        return false;
    }
    const QByteArray svg = icon.readAll();
    // The icon goes first, so an entry is not written when the picture it refers to could not be.
    if (!schreiben(IconDatei(), svg.toStdString())) return false;

    // The category list needs its closing semicolon, which kategorie leaves out.
    const Desktopeintrag e{eintragName.toStdString(), programm.toStdString(),
                           IconDatei().toStdString(), kategorie(aktiv_).toStdString() + ";"};
    // The file name depends on the item name alone, so adding the same name again, even under
    // another group, writes to the same file.
    return schreiben(AnwendungsOrdner() + QLatin1Char('/') + QString::fromStdString(*stamm) +
                         QStringLiteral(".desktop"),
                     DesktopDatei(e));
}

} // namespace kk::setup
