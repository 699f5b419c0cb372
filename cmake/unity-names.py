#!/usr/bin/env python3
"""Lists the file-scope names that two sources of one target share: static and anonymous-namespace
functions, variables and types, macros defined in a source, using-directives at file scope. In a
unity batch such sources would clash or, worse, overload each other quietly; KOVA_UNITY_ALONE in
cmake/KovaSpeed.cmake keeps one of each pair out of the batches.

Usage: cmake/unity-names.py <build tree configured with -DKOVA_UNITY_BUILD=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON>
Needs universal-ctags."""
import collections
import json
import os
import re
import subprocess
import sys

MACRO_CALLS = {'TEST', 'TEST_F', 'TEST_P', 'BEGIN_MESSAGE_MAP', 'offsetof'}


def file_scope_names(path):
    out = subprocess.run(['ctags', '--output-format=json', '--fields=+KsF', '--kinds-C++=+p-m', '--language-force=C++',
                          '-f', '-', path], capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        tag = json.loads(line)
        if tag.get('_type') != 'tag' or tag['name'] in MACRO_CALLS or tag.get('kind') == 'namespace':
            continue
        scope = tag.get('scope', '')
        in_anonymous = scope.split('::')[-1].startswith('__anon')
        file_static = tag.get('file') and tag.get('scopeKind') in (None, 'namespace')
        source_macro = not scope and tag.get('kind') == 'macro'
        if in_anonymous or file_static or source_macro:
            names.add(f"{tag.get('kind')} {tag['name']}")
    with open(path, errors='replace') as f:
        for m in re.finditer(r'^\s*using\s+namespace\s+([\w:]+)\s*;', f.read(), re.M):
            names.add('using namespace ' + m.group(1))
    return names


def main():
    tree = sys.argv[1]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sources = collections.defaultdict(set)
    for entry in json.load(open(os.path.join(tree, 'compile_commands.json'))):
        m = re.search(r'CMakeFiles/([^/]+)\.dir/', entry.get('output', entry['command']))
        path = os.path.realpath(entry['file'])
        if m and path.startswith(root + '/') and path.endswith(('.cpp', '.cc')):
            sources[m.group(1)].add(path)
    for target, paths in sorted(sources.items()):
        where = collections.defaultdict(list)
        for path in sorted(paths):
            for name in file_scope_names(path):
                where[name].append(os.path.relpath(path, root))
        shared = {name: files for name, files in where.items() if len(files) > 1}
        for name, files in sorted(shared.items()):
            print(f'{target}: {name}: {" ".join(files)}')
        # A using-directive reaches every later source of the batch, shared or not.
        for name, files in sorted(where.items()):
            if name.startswith('using ') and len(files) == 1:
                print(f'{target}: {name}: {files[0]}')


if __name__ == '__main__':
    main()
