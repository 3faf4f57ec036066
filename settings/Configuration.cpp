/*
 * Reads and writes the program's settings file, which holds boolean options and four account
 * settings. Reading pulls parts from TLecteurXML: each text part whose tag name matches a key of
 * TOptions::Cles or TReglagesComptes::Cles is parsed and stored, and the first bad value stops the
 * reading. Writing builds the XML text with a header, one tag per key and the closing root tag,
 * then converts it to Windows-1252. DNValide and DomaineValide check the LDAP base and mail domain
 * before DefinirReglageComptes stores them.
 */
#include "settings/Configuration.h"

#include "platform/CodePage.h"
#include "platform/EcritureFichier.h"
#include "platform/EcritureXML.h"
#include "platform/LecteurXML.h"
#include "settings/Version.h"
#include "text/TexteASCII.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Root element name; the written file opens and closes with CONFIGURATION_ followed by it.
const QString kRacine = QStringLiteral("OrvikPLEXAExport");

// A number in the user's own format (decimal comma on a French system) is true
// unless zero; otherwise True or False in any letter case; anything else is no value.
std::optional<bool> ValeurBooleenne(const QString& texte)
{
    QLocale locale = QLocale::system();
    // With group separators rejected, "1 000" is no number and not True or False, so it gives no
    // value; "0,5" on a French system is a number and gives true.
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    bool nombre = false;
    const double valeur = locale.toDouble(texte, &nombre);
    // A non-finite result is not taken as a number and falls through to the True/False test.
    if (nombre && std::isfinite(valeur))
        return valeur != 0.0;
    if (MemeTexte(texte, QStringLiteral("True")))
        return true;
    if (MemeTexte(texte, QStringLiteral("False")))
        return false;
    return std::nullopt;
}

// A setting's text in the file: "&", "<" and ">" as references, so that it reads back as it was.
QString TexteXML(QString texte)
{
    // "&" must go first, or the "&" of "&lt;" would itself become "&amp;lt;".
    texte.replace(u'&', QLatin1String("&amp;"));
    texte.replace(u'<', QLatin1String("&lt;"));
    texte.replace(u'>', QLatin1String("&gt;"));
    return texte;
}

bool Refus(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
    return false;
}

bool LettreASCII(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool ChiffreASCII(QChar c) { return c >= u'0' && c <= u'9'; }
bool Hexadecimal(QChar c) { return ChiffreASCII(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

}  // namespace

// Checks distinguished-name syntax pair by pair: a type, "=", a value, then end of text or another
// pair. An empty string fails at once. For example, "dc=etablissement,dc=local" passes.
bool DNValide(const QString& dn)
{
    const qsizetype n = dn.size();
    qsizetype i = 0;
    for (;;) {
        // Attribute type: a name (letter, then letters, digits, hyphens) or an OID.
        const qsizetype debutType = i;
        if (i < n && LettreASCII(dn[i])) {
            while (i < n && (LettreASCII(dn[i]) || ChiffreASCII(dn[i]) || dn[i] == u'-'))
                ++i;
        } else {
            // A dot is accepted only after a digit of this type and before another digit, so
            // "1..2=x" stops at the second dot and fails on the missing "=".
            while (i < n && (ChiffreASCII(dn[i]) || (dn[i] == u'.' && i > debutType && i + 1 < n && ChiffreASCII(dn[i + 1]))))
                ++i;
        }
        if (i == debutType || i >= n || dn[i] != u'=')
            return false;
        ++i;
        // Value: "#" and hex pairs, or a string with its specials escaped; never empty here.
        const qsizetype debutValeur = i;
        if (i < n && dn[i] == u'#') {
            ++i;
            const qsizetype debutHex = i;
            while (i < n && Hexadecimal(dn[i]))
                ++i;
            // At least one full hex pair: "#0A" passes, "#" and "#0" fail.
            if (i == debutHex || (i - debutHex) % 2 != 0)
                return false;
        } else {
            bool blancFinal = false;
            while (i < n && dn[i] != u',' && dn[i] != u'+') {
                const QChar c = dn[i];
                if (c == u'\\') {
                    // A backslash followed by a special character consumes two characters; a
                    // backslash followed by two hex digits, such as "\C5", consumes three.
                    if (i + 1 < n && QStringView(u" \"#+,;<=>\\").contains(dn[i + 1]))
                        i += 2;
                    else if (i + 2 < n && Hexadecimal(dn[i + 1]) && Hexadecimal(dn[i + 2]))
                        i += 3;
                    else
                        return false;
                    blancFinal = false;
                    continue;
                }
                // Unescaped quote, semicolon, angle brackets and NUL are refused anywhere, and a
                // space is refused as the first character of a value.
                if (QStringView(u"\";<>").contains(c) || c == QChar(0) || (c == u' ' && i == debutValeur))
                    return false;
                blancFinal = c == u' ';
                ++i;
            }
            // An empty value, as in "dc=" or "dc=,dc=x", is refused.
            if (i == debutValeur || blancFinal)
                return false;
        }
        if (i == n)
            return true;
        ++i; // "," or "+": another pair follows
    }
}

// Accepts at most 253 characters in at least two labels, each 1 to 63 ASCII letters, digits or
// hyphens, with no hyphen at either end. "college-exemple.fr" passes, "a..fr" fails on the empty
// label and "localhost" fails as a single label.
bool DomaineValide(const QString& domaine)
{
    if (domaine.size() > 253)
        return false;
    const QStringList etiquettes = domaine.split(u'.');
    if (etiquettes.size() < 2)
        return false;
    for (const QString& e : etiquettes) {
        if (e.isEmpty() || e.size() > 63 || e.startsWith(u'-') || e.endsWith(u'-'))
            return false;
        for (const QChar c : e)
            if (!LettreASCII(c) && !ChiffreASCII(c) && c != u'-')
                return false;
    }
    // The top level is never all digits: "192.168.0.1" is no domain.
    return !std::all_of(etiquettes.last().cbegin(), etiquettes.last().cend(), ChiffreASCII);
}

// Checks the value after Rogne and stores it in options.Comptes only when valid; any refusal
// message quotes the value as given. Unknown keys are refused.
bool DefinirReglageComptes(TOptions& options, const QString& cle, const QString& valeur, QString* erreur)
{
    TReglagesComptes& r = options.Comptes;
    const QString v = Rogne(valeur);
    if (cle == QLatin1String("ModeleLogin")) {
        const std::optional<TModeleLogin> modele = ModeleLoginParNom(v);
        if (!modele)
            return Refus(erreur, QStringLiteral("ModeleLogin : « %1 » n'est pas un modèle de login "
                                                "(prenom.nom, p.nom ou nom.prenom attendu)")
                                     .arg(valeur));
        r.ModeleLogin = *modele;
        return true;
    }
    if (cle == QLatin1String("LongueurLogin")) {
        // The digits-only test refuses "+8", "-8" and "8.0"; toInt's flag still refuses a digit
        // string too long for an int.
        bool nombre = !v.isEmpty() && std::all_of(v.cbegin(), v.cend(), ChiffreASCII);
        const int longueur = nombre ? v.toInt(&nombre) : 0;
        if (!nombre || longueur < TReglagesComptes::LongueurMinimale || longueur > TReglagesComptes::LongueurMaximale)
            return Refus(erreur, QStringLiteral("LongueurLogin : « %1 » n'est pas une longueur de login "
                                                "(nombre entier de %2 à %3 attendu)")
                                     .arg(valeur)
                                     .arg(TReglagesComptes::LongueurMinimale)
                                     .arg(TReglagesComptes::LongueurMaximale));
        r.LongueurLogin = longueur;
        return true;
    }
    if (cle == QLatin1String("DomaineMessagerie")) {
        // An empty value is accepted and clears the stored domain.
        if (!v.isEmpty() && !DomaineValide(v))
            return Refus(erreur, QStringLiteral("DomaineMessagerie : « %1 » n'est pas un domaine de messagerie "
                                                "(par exemple college-exemple.fr : lettres sans accent, chiffres "
                                                "et tirets, séparés par des points ; vide pour l'effacer)")
                                     .arg(valeur));
        r.DomaineMessagerie = v;
        return true;
    }
    if (cle == QLatin1String("BaseLDAP")) {
        // An empty base fails DNValide, so BaseLDAP cannot be cleared.
        if (!DNValide(v))
            return Refus(erreur, QStringLiteral("BaseLDAP : « %1 » n'est pas un DN valide (paires attribut=valeur "
                                                "séparées par des virgules, sans blanc autour, par exemple "
                                                "dc=etablissement,dc=local)")
                                     .arg(valeur));
        // PLEXAExport.xml keeps Windows-1252 text; RFC 4514 writes any other character as its UTF-8 bytes.
        for (qsizetype i = 0; i < v.size(); ++i)
            if (!CodePage::DansWindows1252(v[i].unicode())) {
                // A high surrogate followed by another unit takes both, so a character outside the
                // BMP is shown and escaped whole. For example, "ő" (U+0151) gives the UTF-8 bytes
                // C5 91, suggested as "\C5\91".
                const qsizetype taille = v[i].isHighSurrogate() && i + 1 < v.size() ? 2 : 1;
                QString echappe;
                for (const char octet : v.mid(i, taille).toUtf8())
                    echappe += QStringLiteral("\\%1").arg(quint8(octet), 2, 16, QLatin1Char('0')).toUpper();
                return Refus(erreur, QStringLiteral("BaseLDAP : « %1 » contient « %2 », que PLEXAExport.xml ne peut "
                                                    "pas garder (écrivez-le %3)")
                                         .arg(valeur, v.mid(i, taille), echappe));
            }
        r.BaseLDAP = v;
        return true;
    }
    return Refus(erreur, QStringLiteral("réglage inconnu : %1 (ModeleLogin, LongueurLogin, DomaineMessagerie ou "
                                        "BaseLDAP attendu)")
                             .arg(cle));
}

// Gives the stored text of one account setting, or empty text for an unknown key.
QString TexteReglageComptes(const TOptions& options, const QString& cle)
{
    const TReglagesComptes& r = options.Comptes;
    if (cle == QLatin1String("ModeleLogin"))
        return NomModeleLogin(r.ModeleLogin);
    if (cle == QLatin1String("LongueurLogin"))
        return QString::number(r.LongueurLogin);
    if (cle == QLatin1String("DomaineMessagerie"))
        return r.DomaineMessagerie;
    if (cle == QLatin1String("BaseLDAP"))
        return r.BaseLDAP;
    return QString();
}

// defaut gets a message only when the file exists but cannot be loaded, or when the reader ends on
// a fault; the second is written last. Options whose keys are never read keep their earlier
// values.
void LireConfiguration(const QString& fichier, TOptions& options, QString* defaut)
{
    TLecteurXML xml;
    QString raison;
    if (!xml.ChargerFichier(fichier, &raison) && defaut && QFileInfo::exists(fichier))
        *defaut = MessageFichierDonneesIllisible(fichier, raison);
    LireConfiguration(xml, options);
    if (xml.EnErreur() && defaut)
        *defaut = MessageFichierDonneesEndommage(fichier, xml);
}

// Only text parts count, identified by the tag name the reader gives them; start and end tags are
// skipped.
void LireConfiguration(TLecteurXML& xml, TOptions& options)
{
    while (xml.Suivant()) {
        if (xml.Partie() != TLecteurXML::ContenuTexte)
            continue;
        // Both loops run for every text part, so a name is checked against the boolean keys and
        // then against the account keys.
        for (const char* cle : TOptions::Cles) {
            if (!xml.NomEst(QLatin1String(cle)))
                continue;
            const std::optional<bool> valeur = ValeurBooleenne(xml.Texte());
            // A bad value ends the reading; what was set before it stays.
            if (!valeur)
                return;
            *options.ParCle(QLatin1String(cle)) = *valeur;
        }
        // The same rule for the account settings: a bad value ends the reading.
        for (const char* cle : TReglagesComptes::Cles)
            if (xml.NomEst(QLatin1String(cle)) && !DefinirReglageComptes(options, QLatin1String(cle), xml.Texte(), nullptr))
                return;
    }
}

QString EcrireConfiguration(const QString& fichier, const TOptions& options)
{
    return EcrireFichierDonnees(fichier, OctetsConfiguration(options));
}

// ParCle is taken from a local copy rather than from the const options.
QByteArray OctetsConfiguration(const TOptions& options)
{
    TOptions copie = options;
    QString texte = EnteteFichierXML(QStringLiteral("<CONFIGURATION_%1>").arg(kRacine), VersionTexte, NoticeProduit);
    for (const char* cle : TOptions::Cles)
        texte += BaliseXMLEntier(QLatin1String(cle), *copie.ParCle(QLatin1String(cle)) ? 1 : 0) + QStringLiteral("\r\n");
    for (const char* cle : TReglagesComptes::Cles)
        texte += BaliseXML(QLatin1String(cle), TexteXML(TexteReglageComptes(options, QLatin1String(cle))))
                 + QStringLiteral("\r\n");
    texte += QStringLiteral("</CONFIGURATION_%1>\r\n").arg(kRacine);
    // BaseLDAP has already been refused if it holds characters outside Windows-1252.
    return CodePage::VersWindows1252(texte);
}

// Writes the integer as decimal text inside a tag of that name.
QString BaliseXMLEntier(const QString& nom, int valeur)
{
    return BaliseXML(nom, QString::number(valeur));
}
