#!/usr/bin/env python3
"""Packs a folder into a .zip or .tar.gz that is the same, byte for byte, wherever and whenever it
is made: entries in sorted order under one top folder (or at the archive's root when the top
folder is "."), every time the one of release/make/source_date_epoch.sh, owner root, and the mode
0755 for folders and for files that their owner may execute, 0644 for other files, whatever the
umask left on disk.

Usage: release/make/make_archive.py FOLDER TOP_FOLDER ARCHIVE.zip|ARCHIVE.tar.gz
"""

import gzip
import io
import os
import subprocess
import sys
import tarfile
import time
import zipfile
from pathlib import Path


def source_date_epoch():
    epoch = subprocess.run([str(Path(__file__).parent / "source_date_epoch.sh")],
                           check=True, capture_output=True, text=True)
    return int(epoch.stdout)


def entries(folder):
    """(path inside the archive, path on disk, mode), folders before what they hold, sorted."""
    listed = []
    for directory, folders, files in os.walk(folder):
        folders.sort()
        relative = Path(directory).relative_to(folder)
        if relative != Path("."):
            listed.append((relative.as_posix(), Path(directory), 0o755))
        for name in sorted(files):
            path = Path(directory, name)
            if path.is_symlink():
                sys.exit(f"{path}: a link has no place in a download")
            mode = 0o755 if path.stat().st_mode & 0o100 else 0o644
            listed.append(((relative / name).as_posix(), path, mode))
    return listed


def with_top(listed, top):
    """The entries under the top folder, the top folder first; at the root without one."""
    if top == ".":
        return listed
    return [(top, None, 0o755)] + [(f"{top}/{name}", path, mode) for name, path, mode in listed]


def write_zip(listed, top, archive, epoch):
    # A zip entry's time has two-second steps from 1980 on, without a time zone: UTC is written.
    date_time = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(archive, "w") as output:
        for name, path, mode in with_top(listed, top):
            is_folder = path is None or path.is_dir()
            entry_name = name + ("/" if is_folder else "")
            info = zipfile.ZipInfo(entry_name, date_time)
            info.create_system = 3
            info.external_attr = ((0o040000 if is_folder else 0o100000) | mode) << 16
            if is_folder:
                info.external_attr |= 0x10
                output.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                output.writestr(info, path.read_bytes(), compresslevel=9)


def write_tar_gz(listed, top, archive, epoch):
    data = io.BytesIO()
    with tarfile.open(fileobj=data, mode="w", format=tarfile.GNU_FORMAT) as output:
        for name, path, mode in with_top(listed, top):
            info = tarfile.TarInfo(name)
            info.mtime, info.mode = epoch, mode
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            if path is None or path.is_dir():
                info.type = tarfile.DIRTYPE
                output.addfile(info)
            else:
                content = path.read_bytes()
                info.size = len(content)
                output.addfile(info, io.BytesIO(content))
    # No file name and the fixed time in the gzip header.
    with open(archive, "wb") as raw, gzip.GzipFile(
            filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=epoch) as compressed:
        compressed.write(data.getvalue())


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    folder, top, archive = Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    listed = entries(folder)
    epoch = source_date_epoch()
    if archive.endswith(".zip"):
        write_zip(listed, top, archive, epoch)
    elif archive.endswith(".tar.gz"):
        write_tar_gz(listed, top, archive, epoch)
    else:
        sys.exit(f"{archive}: neither .zip nor .tar.gz")


if __name__ == "__main__":
    main()
