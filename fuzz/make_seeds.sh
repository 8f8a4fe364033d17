#!/usr/bin/env bash
# Writes the seed inputs of the fuzz targets into fuzz/corpus/<target>/seed-*, made by the
# project's own tools and taken from its own resources: packages from the package maker (each
# hostile kind, a bundle with links, zip64 records), property lists as the program writes them,
# the installer's strings table, the interface files of the notes and the gallery. Inputs found
# by fuzzing (named by their hash) are kept beside them.
#   fuzz/make_seeds.sh [build-dir]   (default: build; needs fuzz_seed_writer built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
corpus=fuzz/corpus
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# ---- unpack: packages
maker=tools/package/make_package.py
for kind in $(python3 "$maker" --help | sed -n 's/^  \([a-z][a-z0-9-]*\)  .*/\1/p'); do
  python3 "$maker" --hostile "$kind" --out "$corpus/unpack/seed-hostile-$kind"
done
app="$scratch/Velmo Pixo.app"
mkdir -p "$app/Contents/MacOS" "$app/Versions/A"
cp tools/demo-product/Info.plist "$app/Contents/Info.plist"
printf '#!/bin/sh\nexit 0\n' >"$app/Contents/MacOS/VelmoPixo"
chmod 0755 "$app/Contents/MacOS/VelmoPixo"
printf 'lib' >"$app/Versions/A/lib"
ln -s A "$app/Versions/Current"
ln -s Versions/Current/lib "$app/lib"
python3 "$maker" --app "$app" --out "$corpus/unpack/seed-bundle-with-links"
python3 "$maker" --zip64 --app "$app" --out "$corpus/unpack/seed-zip64-python"
(cd "$scratch" && zip -q -X -fz -r -y zip64.zip "Velmo Pixo.app")
mv "$scratch/zip64.zip" "$corpus/unpack/seed-zip64-info-zip"

# ---- property_list: as the program writes them, and the project's information lists
"$build/fuzz/fuzz_seed_writer" "$scratch/lists"
for list in settings tracking-record every-kind; do
  cp "$scratch/lists/$list.plist" "$corpus/property_list/seed-$list"
done
cp installer/resources/Info.plist "$corpus/property_list/seed-installer-info"
cp installer/resources/bundle/Analytics.plist "$corpus/property_list/seed-analytics"
python3 -c 'import plistlib, sys; sys.stdout.buffer.write(plistlib.dumps(plistlib.load(open(sys.argv[1], "rb")), fmt=plistlib.FMT_BINARY))' \
  tools/demo-product/Info.plist >"$corpus/property_list/seed-binary"
printf '{VelmoPackageServer = "https://127.0.0.1:8443"; AppleLanguages = (de, en); Key = <0fbd 7777>;}' \
  >"$corpus/property_list/seed-old-style"

# ---- strings: the installer's table, in each encoding the reader takes
table=installer/resources/bundle/en.lproj/Localizable.strings
cp "$table" "$corpus/strings/seed-installer"
{ printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$table"; } >"$corpus/strings/seed-installer-utf16le"
{ printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE "$table"; } >"$corpus/strings/seed-installer-utf16be"
printf '/* escapes */\n"a\\n\\t\\"b" = "\\U00e9\\u4e2d\\012";\n// line\n"lone";\nunquoted = value;\n' \
  >"$corpus/strings/seed-escapes"

# ---- user_defaults_arguments: argument vectors, NUL between arguments
printf -- '-AppleLanguages\0(de, en)\0-VelmoPackageServer\0https://127.0.0.1:8443' \
  >"$corpus/user_defaults_arguments/seed-languages-and-server"
printf -- '-Flag\0YES\0-Count\0042\0-Ratio\0-1.5e3\0--long\0-Dict\0{a = (1, 2); b = <0fbd>;}\0-Quoted\0"x\\U00e9"' \
  >"$corpus/user_defaults_arguments/seed-kinds"

# ---- interface_file: the examples of docs/interface-files.md and the gallery's storyboard
python3 - docs/interface-files.md "$corpus/interface_file" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
for i, block in enumerate(re.findall(r"```xml\n(.*?)```", text, re.S)):
    open(f"{sys.argv[2]}/seed-notes-{i}", "w", encoding="utf-8").write(block)
PY
cp tools/ui-gallery/resources/Gallery.storyboard "$corpus/interface_file/seed-gallery"

# ---- deep nesting: at the readers' depth limit (kPropertyListMaximumDepth and
# InterfaceDocument::kMaximumDepth, both 512 levels) and one level past it, so that fuzzing starts
# from both sides of the refusal
python3 - "$corpus" 512 <<'PY'
import struct, sys
corpus, limit = sys.argv[1], int(sys.argv[2])

def xml_list(depth):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">' + '<array>' * (depth - 1) + '<dict/>'
            + '</array>' * (depth - 1) + '</plist>\n').encode()

def binary_list(depth):
    # object i holds object i + 1, the last is an empty dictionary; references and offsets of 2 bytes
    objects = [b'\xa1' + struct.pack('>H', i + 1) for i in range(depth - 1)] + [b'\xd0']
    offsets, body = [], b'bplist00'
    for item in objects:
        offsets.append(len(body))
        body += item
    table = len(body)
    body += b''.join(struct.pack('>H', offset) for offset in offsets)
    return body + b'\0' * 6 + bytes([2, 2]) + struct.pack('>QQQ', len(objects), 0, table)

def old_style_list(depth):
    return ('{k = ' + '(' * (depth - 2) + '{}' + ')' * (depth - 2) + ';}').encode()

def storyboard(depth):
    # the scene's view controller at depth 3; its view and each <subviews> and view below add one
    levels = depth - 3
    views = (levels + 1) // 2
    inner = '<view/>' if levels % 2 else '<view><subviews/></view>'
    return ('<storyboard initialController="main"><scene identifier="main"><viewController>'
            + '<view><subviews>' * (views - 1) + inner + '</subviews></view>' * (views - 1)
            + '</viewController></scene></storyboard>\n').encode()

def write(path, data):
    open(path, 'wb').write(data)

for name, depth in (('at-limit', limit), ('past-limit', limit + 1)):
    write(f'{corpus}/property_list/seed-deep-xml-{name}', xml_list(depth))
    write(f'{corpus}/property_list/seed-deep-binary-{name}', binary_list(depth))
    write(f'{corpus}/property_list/seed-deep-old-style-{name}', old_style_list(depth))
    write(f'{corpus}/user_defaults_arguments/seed-deep-{name}', b'-Deep\0' + b'(' * depth + b')' * depth)
    write(f'{corpus}/interface_file/seed-deep-{name}', storyboard(depth))
write(f'{corpus}/strings/seed-deep-past-limit', b'"a" = "1";\n"b" = ' + b'(' * (limit + 1) + b')' * (limit + 1) + b';\n')
PY

# ---- url: settings and arguments the program turns into URLs
i=0
for url in 'https://download.velmo.com/package/velmopixo.zip' 'https://127.0.0.1:8443' \
  'https://user:pw@[::1]:8443/a%20b/../c?q=1&r#frag' 'file:///Applications/Velmo%20Pixo.app' \
  'mailto:support@velmo.com' 'https://exa mple.com' '%%%' '/tmp/Velmo Pixo.app'; do
  printf '%s' "$url" >"$corpus/url/seed-$i"
  i=$((i + 1))
done
