#!/usr/bin/env python3
"""Checks a SCORM 1.2 package as a learning platform reads it: imsmanifest.xml at the zip's root,
valid against the SCORM 1.2 and IMS content packaging schemas (xmllint, the schemas' folder given);
the schema and its version; one organization, the default, with two items per exercise of the
page's menu, each a SCO that starts the page with that exercise chosen, one in free use, one in
practice with a mastery score from 0 to 100; identifiers unique and every
reference to one resolved; every file of the zip listed in the manifest and every file listed
present, by a relative path; and nothing that a platform does not serve in it.

Usage: release/check/check_scorm.py PACKAGE.zip SCHEMA_FOLDER
"""

import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import Path

CP = "{http://www.imsproject.org/xsd/imscp_rootv1p1p2}"
ADLCP = "{http://www.adlnet.org/xsd/adlcp_rootv1p2}"
EXERCISE = re.compile(r'<a href="#([a-z]+)" data-program="\1"[^>]*>\s*<strong>([^<]+)</strong>')
LEFT_OUT = re.compile(r"(^|/)(service_worker\.js|\.htaccess|nginx\.conf)$|\.(br|gz)$")


def fail(message):
    sys.exit(f"SCORM package: {message}")


def validate(manifest, schemas):
    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder, "imsmanifest.xml")
        path.write_bytes(manifest)
        result = subprocess.run(
            ["xmllint", "--noout", "--nonet", "--schema",
             str(Path(schemas, "adlcp_rootv1p2.xsd")), str(path)],
            capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"the manifest is not valid against the schemas:\n{result.stderr}")


def relative(href):
    return not (re.match(r"^[a-zA-Z][a-zA-Z0-9+.-]*:", href) or href.startswith("/")
                or "\\" in href or ".." in href.split("/"))


def check_references(root):
    identifiers = [element.get("identifier") for element in root.iter()
                   if element.get("identifier")]
    if len(identifiers) != len(set(identifiers)):
        fail(f"identifiers used twice: {identifiers}")
    resources = {resource.get("identifier"): resource for resource in root.iter(f"{CP}resource")}
    for element in root.iter():
        reference = element.get("identifierref")
        if reference is not None and reference not in resources:
            fail(f"{element.tag} refers to {reference}, which is no resource")
    return resources


def check_items(root, resources, page):
    organizations = root.find(f"{CP}organizations")
    listed = organizations.findall(f"{CP}organization")
    if len(listed) != 1 or organizations.get("default") != listed[0].get("identifier"):
        fail("not exactly one organization, the default one")
    launched = []
    for item in listed[0].findall(f"{CP}item"):
        resource = resources[item.get("identifierref")]
        mastery = item.findtext(f"{ADLCP}masteryscore")
        scored = mastery and mastery.isdigit() and int(mastery) <= 100
        launched.append((item.findtext(f"{CP}title"), resource.get(f"{ADLCP}scormtype"),
                         resource.get("href"), scored))
    wanted = []
    for name, title in EXERCISE.findall(page):
        wanted += [(title, "sco", f"index.html#{name}", None),
                   (f"{title} üben", "sco", f"index.html#{name}/ueben", True)]
    if not wanted or launched != wanted:
        fail(f"the items {launched} are not the page's exercises as SCOs {wanted}")


def check_files(root, names):
    files = {name for name in names if not name.endswith("/")} - {"imsmanifest.xml"}
    hrefs = [element.get("href") for element in root.iter() if element.get("href")]
    if not all(relative(href) for href in hrefs):
        fail(f"an address is not relative: {hrefs}")
    listed = {file.get("href") for file in root.iter(f"{CP}file")}
    if listed != files:
        fail(f"listed but absent: {sorted(listed - files)}; present but not listed: "
             f"{sorted(files - listed)}")
    left_out = [name for name in files if LEFT_OUT.search(name)]
    if left_out:
        fail(f"holds what a platform does not serve: {left_out}")
    return len(files)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    with zipfile.ZipFile(sys.argv[1]) as package:
        names = package.namelist()
        if "imsmanifest.xml" not in names:
            fail("no imsmanifest.xml at the root of the zip")
        manifest = package.read("imsmanifest.xml")
        page = package.read("index.html").decode()
    validate(manifest, sys.argv[2])
    root = ElementTree.fromstring(manifest)
    metadata = (root.findtext(f"{CP}metadata/{CP}schema"),
                root.findtext(f"{CP}metadata/{CP}schemaversion"))
    if root.tag != f"{CP}manifest" or metadata != ("ADL SCORM", "1.2"):
        fail(f"not a SCORM 1.2 manifest: {root.tag}, {metadata}")
    check_items(root, check_references(root), page)
    count = check_files(root, names)
    print(f"imsmanifest.xml valid against the SCORM 1.2 schemas; ADL SCORM 1.2, one organization, "
          f"a SCO per exercise and one for its practice; {count} files, each listed, none listed "
          f"that is absent")


if __name__ == "__main__":
    main()
