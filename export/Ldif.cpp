#include "export/Ldif.h"
#include <QVarLengthArray>
#include <algorithm>
#include <initializer_list>

namespace {

constexpr qsizetype LargeurLigne = 76;

// The SAFE-STRING of RFC 2849: printable ASCII, not starting with a blank, ":" or
// "<"; a trailing blank is encoded too, since readers may drop it.
bool ValeurSure(const QByteArray& v)
{
    const char premier = v.front();
    if (premier == ' ' || premier == ':' || premier == '<' || v.back() == ' ')
        return false;
    for (const char c : v)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
            return false;
    return true;
}

// Appends the line made of these pieces, ended; lines longer than the width
// go on over lines starting with one blank. No line is put together first.
void AjouterPlie(QByteArray& r, std::initializer_list<QByteArrayView> morceaux)
{
    qsizetype colonne = 0;
    for (QByteArrayView m : morceaux) {
        while (!m.isEmpty()) {
            if (colonne == LargeurLigne) {
                r += "\n ";
                colonne = 1;
            }
            const qsizetype n = qMin(m.size(), LargeurLigne - colonne);
            r += m.first(n);
            m = m.sliced(n);
            colonne += n;
        }
    }
    r += '\n';
}

} // namespace

// The value as it is when safe, in base64 otherwise.
void AjouterLigneLDIF(QByteArray& r, const QString& attribut, const QString& valeur)
{
    // Names and most values are printable ASCII: a short safe line is written
    // straight in, character by character.
    const auto imprimable = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() <= 0x7E; };
    const bool nomImprimable = std::all_of(attribut.cbegin(), attribut.cend(), imprimable);
    const bool court = attribut.size() + 2 + valeur.size() <= LargeurLigne;
    if (court && nomImprimable && !valeur.isEmpty() && valeur.front() != u' ' && valeur.front() != u':' &&
        valeur.front() != u'<' && valeur.back() != u' ' && std::all_of(valeur.cbegin(), valeur.cend(), imprimable)) {
        const qsizetype debut = r.size();
        r.resize(debut + attribut.size() + 2 + valeur.size() + 1);
        char* o = r.data() + debut;
        for (QChar c : attribut)
            *o++ = char(c.unicode());
        *o++ = ':';
        *o++ = ' ';
        for (QChar c : valeur)
            *o++ = char(c.unicode());
        *o = '\n';
        return;
    }
    // The attribute's name, ASCII in every use, held on the stack.
    QVarLengthArray<char, 32> octetsNom;
    if (nomImprimable) {
        for (QChar c : attribut)
            octetsNom.append(char(c.unicode()));
    } else {
        const QByteArray u = attribut.toUtf8();
        octetsNom.append(u.constData(), u.size());
    }
    const QByteArrayView nom(octetsNom.constData(), octetsNom.size());
    const QByteArray octets = valeur.toUtf8();
    if (octets.isEmpty()) {
        r += nom;
        r += ":\n";
        return;
    }
    if (ValeurSure(octets))
        AjouterPlie(r, {nom, ": ", octets});
    else
        AjouterPlie(r, {nom, ":: ", octets.toBase64()});
}

namespace {

// The escaped value appended to r.
void AjouterEchappee(QString& r, const QString& valeur)
{
    for (qsizetype i = 0; i < valeur.size(); ++i) {
        const QChar c = valeur[i];
        if (c == u'\0') {
            r += QStringLiteral("\\00");
            continue;
        }
        const bool special = QStringView(u",+\"\\<>;").contains(c);
        const bool debut = i == 0 && (c == u'#' || c == u' ');
        const bool fin = i == valeur.size() - 1 && c == u' ';
        if (special || debut || fin)
            r += u'\\';
        r += c;
    }
}

} // namespace

QString EchapperValeurDN(const QString& valeur)
{
    QString r;
    r.reserve(valeur.size() + 4);
    AjouterEchappee(r, valeur);
    return r;
}

QString ComposerDN(const QString& attribut, const QString& valeur, const QString& parent)
{
    // Made in one piece: a person's DN is composed for each of many persons.
    QString r;
    r.reserve(attribut.size() + valeur.size() + parent.size() + 6);
    r += attribut;
    r += u'=';
    AjouterEchappee(r, valeur);
    if (!parent.isEmpty()) {
        r += u',';
        r += parent;
    }
    return r;
}

QByteArray LigneLDIF(const QString& attribut, const QString& valeur)
{
    QByteArray r;
    AjouterLigneLDIF(r, attribut, valeur);
    return r;
}

QByteArray TexteLDIF(const QList<TEntreeLDIF>& entrees)
{
    TRedactionLDIF r;
    for (const TEntreeLDIF& e : entrees) {
        r.Entree(e.DN);
        for (const auto& [attribut, valeur] : e.Attributs)
            r.Attribut(attribut, valeur);
    }
    return r.Texte();
}

TRedactionLDIF::TRedactionLDIF() : m_texte("version: 1\n") {}

void TRedactionLDIF::Entree(const QString& dn)
{
    m_texte += '\n';
    AjouterLigneLDIF(m_texte, QStringLiteral("dn"), dn);
}

void TRedactionLDIF::Attribut(const QString& attribut, const QString& valeur)
{
    AjouterLigneLDIF(m_texte, attribut, valeur);
}
