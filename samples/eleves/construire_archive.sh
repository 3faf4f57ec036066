#!/bin/sh
# Builds samples/ExportXML_ElevesSansAdresses.zip from the XML file beside this
# script, stored under the name that the students export uses (small letters).
# Needs the "zip" command (Debian package zip).
set -eu
ici=$(cd "$(dirname "$0")" && pwd)
archive="$ici/../ExportXML_ElevesSansAdresses.zip"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
cp "$ici/ElevesSansAdresses.xml" "$travail/ElevesSansAdresses.xml"
# Fixed date so that rebuilding gives the same bytes.
touch -t 202309040800 "$travail/ElevesSansAdresses.xml"
rm -f "$archive.tmp"
(cd "$travail" && zip -q -X -9 "$archive.tmp" ElevesSansAdresses.xml)
mv -f "$archive.tmp" "$archive"
