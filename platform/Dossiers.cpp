#include "platform/Dossiers.h"
#include <QFileInfo>

#ifdef Q_OS_WIN
// Off by default: without it a folder's rights are read from its read-only flag only.
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup;
#endif

bool DossierInscriptible(const QString& dossier)
{
    const QFileInfo info(dossier);
#ifdef Q_OS_WIN
    ++qt_ntfs_permission_lookup;
    const bool inscriptible = info.isDir() && info.isWritable();
    --qt_ntfs_permission_lookup;
    return inscriptible;
#else
    // access(2) underneath: the effective user, ACLs and read-only mounts count.
    return info.isDir() && info.isWritable();
#endif
}
