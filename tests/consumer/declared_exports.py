#!/usr/bin/env python3
"""Fails when an installed header declares a function or variable that a
consumer could call but the library does not export.

  declared_exports.py COMPILE_COMMANDS SOURCE INCLUDE_ROOT LIBRARY NM [CLANG]

Takes the compile command of SOURCE (a file including every installed header)
from the consumer's compile_commands.json, runs it through clang's JSON AST
dump (with CLANG instead when the consumer's compiler is not clang), and
checks the mangled name of every declaration made in a header below
INCLUDE_ROOT that has no definition there against `NM -D --defined-only
LIBRARY`. Private members, deleted, defaulted and inline functions and
templates are not something a consumer links against, and are left out.
"""
import json
import os
import shlex
import subprocess
import sys


def compile_command(commands_file, source, clang):
    with open(commands_file) as f:
        entries = json.load(f)
    for entry in entries:
        if os.path.realpath(entry["file"]) == os.path.realpath(source):
            args = entry.get("arguments") or shlex.split(entry["command"])
            break
    else:
        sys.exit(f"declared_exports: {source} is not in {commands_file}")
    if "clang" not in os.path.basename(args[0]) and clang:
        args = [clang] + args[1:]
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD") or arg.startswith("-Werror") or arg == source:
            continue
        else:
            kept.append(arg)
    return kept + ["-fsyntax-only", "-w", "-Xclang", "-ast-dump=json", source], entry["directory"]


class Walker:
    """Walks the dump in order; a location names its file only when that
    changes from the location printed before, so the file is carried along."""

    def __init__(self, include_root):
        self.root = os.path.realpath(include_root) + os.sep
        self.file = ""
        self.needed = []  # (mangled name, description)

    def update(self, loc):
        if not loc:
            return
        if "spellingLoc" in loc:
            self.update(loc["spellingLoc"])
            self.update(loc.get("expansionLoc"))
            return
        if "file" in loc:
            self.file = loc["file"]

    def in_headers(self, path):
        return os.path.realpath(path).startswith(self.root)

    def walk(self, node, scope, access=None):
        self.update(node.get("loc"))
        here = self.file
        rng = node.get("range") or {}
        self.update(rng.get("begin"))
        self.update(rng.get("end"))
        kind = node.get("kind", "")
        inner = node.get("inner", [])
        if kind in ("FunctionTemplateDecl", "ClassTemplateDecl", "ClassTemplatePartialSpecializationDecl"):
            self.skip(inner)
            return
        if kind == "CXXRecordDecl":
            default = "private" if node.get("tagUsed") == "class" else "public"
            current = default
            for child in inner:
                if child.get("kind") == "AccessSpecDecl":
                    current = child.get("access", current)
                self.walk(child, "record", current)
            return
        if self.in_headers(here) and access != "private" and access != "protected":
            self.check(node, kind, scope, inner)
        for child in inner:
            self.walk(child, scope if kind not in ("NamespaceDecl", "LinkageSpecDecl") else "namespace", None)

    def skip(self, inner):
        # Locations inside still move the current file along.
        for child in inner:
            self.update(child.get("loc"))
            rng = child.get("range") or {}
            self.update(rng.get("begin"))
            self.update(rng.get("end"))
            self.skip(child.get("inner", []))

    def check(self, node, kind, scope, inner):
        if node.get("isImplicit"):
            return
        defined = any(c.get("kind") == "CompoundStmt" for c in inner)
        if kind in ("FunctionDecl", "CXXMethodDecl", "CXXConstructorDecl", "CXXDestructorDecl",
                    "CXXConversionDecl"):
            if (defined or node.get("inline") or node.get("explicitlyDeleted") or node.get("explicitlyDefaulted")
                    or node.get("pure") or node.get("storageClass") == "static" and kind == "FunctionDecl"):
                return
            self.needed.append((node.get("mangledName", ""), f"{kind} {node.get('name')} in {self.file}"))
        elif kind == "VarDecl":
            storage = node.get("storageClass")
            if node.get("constexpr") or node.get("inline") or node.get("init"):
                return
            if (scope == "record" and storage == "static") or (scope != "record" and storage == "extern"):
                self.needed.append((node.get("mangledName", ""), f"variable {node.get('name')} in {self.file}"))


def variants(name):
    """A constructor or destructor is exported in some of its variants."""
    out = {name}
    for family, kinds in (("C", "123"), ("D", "012")):
        for kind in kinds:
            marker = family + kind + "E"
            if marker in name:
                out.update(name.replace(marker, family + other + "E") for other in kinds)
    return out


def main():
    commands_file, source, include_root, library, nm = sys.argv[1:6]
    clang = sys.argv[6] if len(sys.argv) > 6 else ""
    args, directory = compile_command(commands_file, source, clang)
    dump = subprocess.run(args, cwd=directory, capture_output=True, text=True)
    if dump.returncode != 0:
        sys.exit("declared_exports: " + " ".join(args) + " failed:\n" + dump.stderr)
    tree = json.loads(dump.stdout)
    walker = Walker(include_root)
    for node in tree.get("inner", []):
        walker.walk(node, "namespace")
    symbols = subprocess.run([nm, "-D", "--defined-only", "--format=posix", library],
                             capture_output=True, text=True, check=True).stdout
    exported = {line.split()[0] for line in symbols.splitlines() if line.strip()}
    missing = sorted({(name, what) for name, what in walker.needed if not variants(name) & exported})
    for name, what in missing:
        print(f"declared but not exported: {what} ({name})")
    print(f"declared_exports: {len(walker.needed)} declarations checked, {len(missing)} not exported")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
