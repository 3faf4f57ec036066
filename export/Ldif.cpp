#include "export/Ldif.h"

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

// Lines longer than the width go on over lines starting with one blank.
QByteArray Plier(const QByteArray& ligne)
{
    if (ligne.size() <= LargeurLigne)
        return ligne + '\n';
    QByteArray r = ligne.left(LargeurLigne) + '\n';
    for (qsizetype i = LargeurLigne; i < ligne.size(); i += LargeurLigne - 1)
        r += ' ' + ligne.mid(i, LargeurLigne - 1) + '\n';
    return r;
}

} // namespace

QString EchapperValeurDN(const QString& valeur)
{
    QString r;
    r.reserve(valeur.size() + 4);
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
    return r;
}

QString ComposerDN(const QString& attribut, const QString& valeur, const QString& parent)
{
    const QString rdn = attribut + u'=' + EchapperValeurDN(valeur);
    return parent.isEmpty() ? rdn : rdn + u',' + parent;
}

QByteArray LigneLDIF(const QString& attribut, const QString& valeur)
{
    const QByteArray octets = valeur.toUtf8();
    if (octets.isEmpty())
        return attribut.toUtf8() + ":\n";
    if (ValeurSure(octets))
        return Plier(attribut.toUtf8() + ": " + octets);
    return Plier(attribut.toUtf8() + ":: " + octets.toBase64());
}

QByteArray TexteLDIF(const QList<TEntreeLDIF>& entrees)
{
    QByteArray r = "version: 1\n";
    for (const TEntreeLDIF& e : entrees) {
        r += '\n';
        r += LigneLDIF(QStringLiteral("dn"), e.DN);
        for (const auto& [attribut, valeur] : e.Attributs)
            r += LigneLDIF(attribut, valeur);
    }
    return r;
}
