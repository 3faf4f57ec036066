// Beyond not crashing: an archive refused for any reason (not an archive,
// damaged, encrypted, too large, no XML entry, XML not well-formed) leaves the
// tree as it was, with a reason; an accepted one, imported again, gives the
// same tree and summary. Goes through the menu command's path-taking function.
//
// An input that is not an archive becomes the XML entry of an archive made
// here: a mutated archive mostly fails its CRC check, and would never reach
// the importer through the archive's reading path.
#include "Banc.h"
#include "directory/ImportEleves.h"
#include <QFile>
#include <zip.h>

namespace {
// The bytes as the one entry of an archive, deflated or stored as their first byte says.
void EcrireArchive(const QString& chemin, const QByteArray& xml)
{
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za)
        abort();
    zip_source_t* source = zip_source_buffer(za, xml.constData(), zip_uint64_t(xml.size()), 0);
    const zip_int64_t i = zip_file_add(za, "ElevesSansAdresses.xml", source, ZIP_FL_ENC_UTF_8);
    if (i < 0)
        abort();
    if (!xml.isEmpty() && (xml[0] & 1))
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    if (zip_close(za) != 0)
        abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille)
{
    // The entry looked for is named after the archive: ElevesSansAdresses.xml here.
    const QByteArray octets = Octets(donnees, taille);
    const QString archive =
        FichierDeTravail(QStringLiteral("ExportXML_ElevesSansAdresses.zip"), octets.startsWith("PK") ? octets : QByteArray());
    if (!octets.startsWith("PK"))
        EcrireArchive(archive, octets);
    TBancImport banc;
    TCompteursEleves compteurs;
    banc.VerifierRemplacement([&] { return ImporterFichierEleves(banc.ctx, archive, compteurs); });
    return 0;
}
