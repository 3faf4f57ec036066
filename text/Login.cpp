#include "text/Login.h"
#include "text/TexteASCII.h"
#include <algorithm>

namespace {

struct TNomModele {
    TModeleLogin Modele;
    const char* Nom;
};
constexpr TNomModele NomsModeles[] = {
    {TModeleLogin::PrenomNom, "prenom.nom"},
    {TModeleLogin::PNom, "p.nom"},
    {TModeleLogin::NomPrenom, "nom.prenom"},
};

// Letters that Unicode does not decompose into a base letter and a mark.
QString Transcription(QChar c)
{
    switch (c.unicode()) {
    case u'œ': case u'Œ': return QStringLiteral("oe");
    case u'æ': case u'Æ': return QStringLiteral("ae");
    case u'ß': case u'ẞ': return QStringLiteral("ss");
    case u'ø': case u'Ø': return QStringLiteral("o");
    case u'ł': case u'Ł': return QStringLiteral("l");
    case u'đ': case u'Đ': return QStringLiteral("d");
    default: return QString();
    }
}

// No "." or "-" left at the end of a cut login.
QString SansSeparateurFinal(QString s)
{
    while (!s.isEmpty() && (s.endsWith(u'.') || s.endsWith(u'-')))
        s.chop(1);
    return s;
}

} // namespace

QString NomModeleLogin(TModeleLogin modele)
{
    for (const TNomModele& m : NomsModeles)
        if (m.Modele == modele)
            return QLatin1String(m.Nom);
    return QString();
}

std::optional<TModeleLogin> ModeleLoginParNom(const QString& nom)
{
    for (const TNomModele& m : NomsModeles)
        if (nom == QLatin1String(m.Nom))
            return m.Modele;
    return std::nullopt;
}

QString PlieLogin(const QString& partie)
{
    // ASCII needs neither transcription nor decomposition.
    const bool ascii = std::all_of(partie.cbegin(), partie.cend(), [](QChar c) { return c.unicode() < 0x80; });
    const bool transcrire =
        !ascii && std::any_of(partie.cbegin(), partie.cend(), [](QChar c) { return !Transcription(c).isEmpty(); });
    QString etendu;
    if (transcrire)
        for (QChar c : partie) {
            const QString t = Transcription(c);
            if (t.isEmpty())
                etendu += c;
            else
                etendu += t;
        }
    // Compatibility decomposition: "ﬁ" gives "fi", "²" gives "2", accents become marks.
    const QString decompose = ascii ? partie : (transcrire ? etendu : partie).normalized(QString::NormalizationForm_KD);
    // Written in place: a character at a time would grow the text at each.
    QString r(decompose.size(), Qt::Uninitialized);
    QChar* o = r.data();
    qsizetype n = 0;
    for (QChar c : decompose) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            o[n++] = QChar(u + 32);
        else if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
            o[n++] = c;
        else if (u == u'-' && n > 0 && o[n - 1] != u'-')
            o[n++] = c;
    }
    if (n > 0 && o[n - 1] == u'-')
        --n;
    r.truncate(n);
    return r;
}

QString LoginDeBase(const QString& prenom, const QString& nom, TModeleLogin modele, int longueur)
{
    QString p = PlieLogin(prenom);
    const QString n = PlieLogin(nom);
    if (modele == TModeleLogin::PNom)
        p.truncate(1);
    const QString& premier = modele == TModeleLogin::NomPrenom ? n : p;
    const QString& second = modele == TModeleLogin::NomPrenom ? p : n;
    QString login = premier.isEmpty() || second.isEmpty() ? premier + second : premier + u'.' + second;
    return SansSeparateurFinal(login.left(longueur));
}

QString LoginNumerote(const QString& base, int n, int longueur)
{
    const QString suffixe = QString::number(n);
    return SansSeparateurFinal(base.left(qMax(0, longueur - int(suffixe.size())))) + suffixe;
}

QString LoginLibre(const QString& base, int longueur, const QSet<QString>& pris, int* suivant)
{
    if (!pris.contains(MinusculesASCII(base)))
        return base;
    for (int n = suivant ? qMax(2, *suivant) : 2;; ++n) {
        const QString essai = LoginNumerote(base, n, longueur);
        if (!pris.contains(MinusculesASCII(essai))) {
            if (suivant)
                *suivant = n + 1;
            return essai;
        }
    }
}
