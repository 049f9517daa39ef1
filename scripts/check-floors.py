#!/usr/bin/env python3
"""Checks that no file of the app includes a file of a higher floor (core, then views, then shell), that folders
include each other without cycles and that the static libraries the build makes of them (read from the folders'
CMakeLists.txt) include each other one way, and reports the files per folder and the folders that hold the most files
directly (not in their subfolders).

Folders are checked on every level: the top-level folders of each module (the app's, the web service's, the shared
module's and the platform's), and inside each folder its subfolders, the files directly in that folder counting as one
more node. An include is resolved as the compiler does: beside the including file first, then
in the modules the including module sees, in the order of the build's include directories.

Usage: scripts/check-floors.py [-v] [--root DIR]
  -v          also prints every folder's includes of other folders
  --root DIR  checks the tree below DIR instead of this checkout (the checker's own test uses it)
Exits with 1 when an include goes up a floor, a folder of the app has no floor, folders form a cycle that is not
listed in KNOWN_CYCLES, or libraries form a cycle (none is allowed).
"""
import argparse
import collections
import os
import re
import sys

# Each module and the modules its files see, itself first, in the order of the build's include directories.
MODULES = {
    'QuorvaneApp': ('QuorvaneApp', 'QuorvaneShared', 'QuorvanePlatform'),
    'QuorvaneWeb': ('QuorvaneWeb', 'QuorvaneShared', 'QuorvanePlatform'),
    'QuorvaneShared': ('QuorvaneShared', 'QuorvanePlatform'),
    'QuorvanePlatform': ('QuorvanePlatform',),
}

CORE, VIEWS, SHELL = 0, 1, 2
FLOOR_NAMES = ('core', 'views', 'shell')
FOLDER_FLOORS = {
    'control-model': CORE, 'focus-runtime': CORE, 'browser-monitoring': CORE, 'account': CORE, 'telemetry': CORE,
    'challenges': CORE,
    'popup': VIEWS, 'social': VIEWS, 'composer': VIEWS, 'composer-steps': VIEWS,
    'controls': VIEWS, 'home': VIEWS, 'recap': VIEWS, 'social-screens': VIEWS, 'onboarding': VIEWS, 'settings': VIEWS,
    'views-base': VIEWS,
    'app-shell': SHELL, 'previews': SHELL,
}
# The challenges' trays share their folder with the challenges' data.
FILE_FLOORS = [(re.compile(r'^challenges/menu-bar-'), VIEWS)]

# The cycles still allowed, each by its sorted folders, with its name. Every one is a knot the code still has to
# untie; a cycle that is not listed fails, and so does a listed one that is gone, so the list only ever shrinks.
KNOWN_CYCLES: dict[tuple[str, ...], str] = {}

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
# A folder's list of its sources for a library: target_sources(<library> …), or the QML module helper's
# quorvane_add_qml_module(<Name> … SOURCES …), whose library is Quorvane<Name>.
SOURCES_CALL = re.compile(r'\b(target_sources|quorvane_add_qml_module)\s*\(([^)]*)\)')
# How many of the folders with the most files directly in them are reported.
LARGEST_LEAF_FOLDERS = 10


def floor_of(path):
    for pattern, floor in FILE_FLOORS:
        if pattern.match(path):
            return floor
    return FOLDER_FLOORS.get(path.split('/')[0])


def module_files(root, module):
    base = os.path.join(root, module)
    for folder, subfolders, names in os.walk(base):
        subfolders.sort()
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(folder, name), base)


def files_directly_in_folders(root):
    """Every folder of the modules with the number of files directly in it, as a directory listing shows them."""
    counts = collections.Counter()
    for module in MODULES:
        for folder, _, names in os.walk(os.path.join(root, module)):
            counts[os.path.relpath(folder, root)] = sum(1 for name in names if not name.startswith('.'))
    return counts


def top_folder_of(module, path):
    """The top-level graph's node of a file: the app's top-level folder, or the module and its top-level folder."""
    top = path.split('/')[0] if '/' in path else '.'
    return top if module == 'QuorvaneApp' else f'{module}/{top}'


def nodes_below_common_folder(module, path, included):
    """The folder both files lie in and, inside it, the node of each: the subfolder it lies in, or the folder itself
    for a file directly in it; None for files of one folder. The module's own top level is left to the top-level
    graph."""
    source, target = path.split('/')[:-1], included.split('/')[:-1]
    common = 0
    while common < min(len(source), len(target)) and source[common] == target[common]:
        common += 1
    if common == 0 or len(source) == len(target) == common:
        return None
    prefix = '' if module == 'QuorvaneApp' else f'{module}/'
    folder = prefix + '/'.join(source[:common])
    return (folder, prefix + '/'.join(source[:common + 1]), prefix + '/'.join(target[:common + 1]))


def resolve(root, module, path, included):
    """The module and module-relative path of an included file of ours, or None for a library's."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), included))
    if os.path.exists(os.path.join(root, module, beside)):
        return module, beside
    for candidate in MODULES[module]:
        if os.path.exists(os.path.join(root, candidate, included)):
            return candidate, os.path.normpath(included)
    return None


def libraries_of_files(root):
    """The library of every source file that a folder's CMakeLists.txt lists, by module and module-relative path."""
    libraries = {}
    for module in MODULES:
        for folder, subfolders, names in os.walk(os.path.join(root, module)):
            subfolders.sort()
            if 'CMakeLists.txt' not in names:
                continue
            with open(os.path.join(folder, 'CMakeLists.txt'), encoding='utf-8') as listing:
                text = re.sub(r'#.*', '', listing.read())
            for command, arguments in SOURCES_CALL.findall(text):
                words = arguments.split()
                if not words:
                    continue
                if command == 'target_sources':
                    library, files = words[0], words[1:]
                else:
                    library, files, section = f'Quorvane{words[0]}', [], None
                    for word in words[1:]:
                        if word.isupper():
                            section = word
                        elif section == 'SOURCES':
                            files.append(word)
                for name in files:
                    if name.endswith(('.h', '.cpp')):
                        path = os.path.relpath(os.path.normpath(os.path.join(folder, name)), os.path.join(root, module))
                        libraries[(module, path)] = library
    return libraries


def strongly_connected(nodes, edges):
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in sorted(edges[node]):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            components.append(tuple(sorted(component)))

    for node in nodes:
        if node not in index:
            visit(node)
    return sorted(c for c in components if len(c) > 1)


def check(root, known_cycles=None, verbose=False, out=sys.stdout):
    """Prints the report for the tree below root and returns the failures; known_cycles stands in for KNOWN_CYCLES."""
    known_cycles = KNOWN_CYCLES if known_cycles is None else known_cycles
    failures = []
    top_edges = collections.defaultdict(collections.Counter)
    # The graphs inside the folders, one per folder: what its subfolders and its own files include of each other.
    inner_edges = collections.defaultdict(lambda: collections.defaultdict(collections.Counter))
    files_per_folder = collections.Counter()
    libraries = libraries_of_files(root)
    library_edges = collections.defaultdict(collections.Counter)
    for module in MODULES:
        for path in module_files(root, module):
            folder = top_folder_of(module, path)
            files_per_folder[folder] += 1
            floor = floor_of(path) if module == 'QuorvaneApp' else None
            if module == 'QuorvaneApp' and floor is None:
                failures.append(f'{path}: its folder has no floor')
                continue
            with open(os.path.join(root, module, path), encoding='utf-8', errors='replace') as source:
                for line in source:
                    match = INCLUDE.match(line)
                    target = match and resolve(root, module, path, match.group(1))
                    if not target:
                        continue
                    target_module, included = target
                    library, target_library = libraries.get((module, path)), libraries.get((target_module, included))
                    if library and target_library and library != target_library:
                        library_edges[library][target_library] += 1
                    target_folder = top_folder_of(target_module, included)
                    if target_folder != folder:
                        top_edges[folder][target_folder] += 1
                    elif inner := nodes_below_common_folder(module, path, included):
                        common, source_node, target_node = inner
                        inner_edges[common][source_node][target_node] += 1
                    # The shared module and the platform lie below every floor.
                    if module != 'QuorvaneApp' or target_module != 'QuorvaneApp':
                        continue
                    target_floor = floor_of(included)
                    if target_floor is not None and target_floor > floor:
                        failures.append(
                            f'{path} ({FLOOR_NAMES[floor]}) includes {included} ({FLOOR_NAMES[target_floor]})')

    folders = sorted(files_per_folder)
    cycles = strongly_connected(folders, top_edges)
    for common in sorted(inner_edges):
        edges = inner_edges[common]
        cycles += strongly_connected(sorted(set(edges) | {t for targets in edges.values() for t in targets}), edges)
    print(f'folder cycles: {len(cycles)} ({len(known_cycles)} known)', file=out)
    for cycle in cycles:
        floors = sorted({FLOOR_NAMES[FOLDER_FLOORS[f.split('/')[0]]] for f in cycle if f.split('/')[0] in FOLDER_FLOORS})
        name = known_cycles.get(cycle)
        print(f'  {len(cycle)} folders ({", ".join(floors) or "outside the app"}): {" ".join(cycle)}'
              + (f'\n    known: {name}' if name else ''), file=out)
        if not name:
            failures.append(f'folders include each other: {" ".join(cycle)}')
    for cycle, name in sorted(known_cycles.items()):
        if cycle not in cycles:
            failures.append(f'the known cycle "{name}" is gone or has changed: update KNOWN_CYCLES to the tree '
                            f'({" ".join(cycle)})')
    library_cycles = strongly_connected(sorted(set(libraries.values())), library_edges)
    print(f'library cycles: {len(library_cycles)}', file=out)
    for cycle in library_cycles:
        print(f'  {" ".join(cycle)}', file=out)
        failures.append(f'libraries include each other: {" ".join(cycle)}')
    print('files per folder:', file=out)
    for folder in folders:
        print(f'  {folder}: {files_per_folder[folder]}', file=out)
    print('largest folders by the files directly in them:', file=out)
    leaf_counts = files_directly_in_folders(root)
    for folder in sorted(leaf_counts, key=lambda f: (-leaf_counts[f], f))[:LARGEST_LEAF_FOLDERS]:
        print(f'  {folder}: {leaf_counts[folder]}', file=out)
    if verbose:
        for library in sorted(library for library, targets in library_edges.items() if targets):
            print(library, '->', dict(sorted(library_edges[library].items())), file=out)
        for edges in [top_edges] + [inner_edges[common] for common in sorted(inner_edges)]:
            for folder in sorted(edges):
                print(folder, '->', dict(sorted(edges[folder].items())), file=out)
    for failure in failures:
        print('failure:', failure, file=out)
    return failures


def main():
    parser = argparse.ArgumentParser(description='Checks the floors and the folder cycles of the tree.')
    parser.add_argument('-v', action='store_true', dest='verbose')
    parser.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    arguments = parser.parse_args()
    sys.setrecursionlimit(10000)
    return 1 if check(arguments.root, verbose=arguments.verbose) else 0


if __name__ == '__main__':
    sys.exit(main())
