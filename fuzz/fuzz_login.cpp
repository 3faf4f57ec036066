// Beyond not crashing: whatever the names, a login holds only a-z, 0-9, "-" and
// the pattern's one ".", never starts or ends with a separator, never doubles a
// "-", keeps to its length, and the first free one is free and as long at most.
#include "Banc.h"
#include "text/Login.h"
#include "text/TexteASCII.h"
#include <QSet>

namespace {

bool LoginBienForme(const QString& login, int longueur)
{
    if (login.size() > longueur || login.startsWith(u'.') || login.startsWith(u'-') || login.endsWith(u'.')
        || login.endsWith(u'-') || login.contains(QStringLiteral("--")) || login.count(u'.') > 1)
        return false;
    for (QChar c : login)
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    if (taille < 1)
        return 0;
    // The first byte picks the pattern and the length; the rest is "first name\nname".
    const TModeleLogin modele = TModeleLogin(donnees[0] % 3);
    const int longueur = 8 + (donnees[0] >> 2) % 57;
    const QString texte = QString::fromUtf8(Octets(donnees + 1, taille - 1));
    const qsizetype saut = texte.indexOf(u'\n');
    const QString prenom = saut < 0 ? texte : texte.left(saut);
    const QString nom = saut < 0 ? QString() : texte.mid(saut + 1);

    for (const QString& partie : {prenom, nom}) {
        const QString plie = PlieLogin(partie);
        FUZZ_EXIGER(!plie.contains(u'.') && LoginBienForme(plie, int(plie.size())));
        FUZZ_EXIGER(PlieLogin(plie) == plie);
    }
    const QString base = LoginDeBase(prenom, nom, modele, longueur);
    FUZZ_EXIGER(LoginBienForme(base, longueur));
    FUZZ_EXIGER(base.isEmpty() == (PlieLogin(prenom).isEmpty() && PlieLogin(nom).isEmpty()));
    if (base.isEmpty())
        return 0;
    // Taken: the base and its first numbered forms; the next free one is well formed too.
    QSet<QString> pris{MinusculesASCII(base)};
    for (int n = 2; n < 2 + int(donnees[taille - 1] % 12); ++n)
        pris.insert(LoginNumerote(base, n, longueur));
    const QString libre = LoginLibre(base, longueur, pris);
    FUZZ_EXIGER(!pris.contains(libre));
    FUZZ_EXIGER(LoginBienForme(libre, longueur));
    return 0;
}
