#!/usr/bin/env python3
"""Checks that no file of the app includes a file of a higher floor (core, then views, then shell) and that the
folders include each other without cycles, and reports the files per folder and the folders that hold the most files
directly (not in their subfolders).

The folders are the app's top-level ones and the subsystem folders of the shared module and the platform; an include
is resolved as the compiler does, beside the including file first, then in the app, the shared module and the
platform.

Usage: scripts/check-floors.py [-v]   (-v also prints every folder's includes of other folders)
Exits with 1 when an include goes up a floor, a folder has no floor, or folders form a cycle that is not listed in
ACCEPTED_CYCLES, in the app, the shared module or the platform alike.
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
APP = os.path.join(ROOT, 'QuorvaneApp')
# The modules in the order of the build's include directories; each sees only itself and those after it.
MODULES = ('QuorvaneApp', 'QuorvaneShared', 'QuorvanePlatform')

CORE, VIEWS, SHELL = 0, 1, 2
FLOOR_NAMES = ('core', 'views', 'shell')
FOLDER_FLOORS = {
    'control-model': CORE, 'focus-runtime': CORE, 'browser-monitoring': CORE, 'account': CORE, 'telemetry': CORE,
    'challenges': CORE,
    'popup': VIEWS, 'social': VIEWS, 'composer': VIEWS, 'composer-steps': VIEWS,
    'controls': VIEWS, 'home': VIEWS, 'recap': VIEWS, 'social-screens': VIEWS, 'onboarding': VIEWS, 'settings': VIEWS,
    'app-shell': SHELL, 'previews': SHELL,
}
# The challenges' trays share their folder with the challenges' data.
FILE_FLOORS = [(re.compile(r'^challenges/menu-bar-'), VIEWS)]
# Cycles kept on purpose, by their sorted folders, with the reason.
ACCEPTED_CYCLES = {}

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
# How many of the folders with the most files directly in them are reported.
LARGEST_LEAF_FOLDERS = 10


def floor_of(path):
    for pattern, floor in FILE_FLOORS:
        if pattern.match(path):
            return floor
    return FOLDER_FLOORS.get(path.split('/')[0])


def module_files(module):
    base = os.path.join(ROOT, module)
    for folder, _, names in os.walk(base):
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(folder, name), base)


def files_directly_in_folders():
    """Every folder of the modules with the number of files directly in it, as a directory listing shows them."""
    counts = collections.Counter()
    for module in MODULES:
        for folder, _, names in os.walk(os.path.join(ROOT, module)):
            counts[os.path.relpath(folder, ROOT)] = sum(1 for name in names if not name.startswith('.'))
    return counts


def folder_of(module, path):
    """The graph's node of a file: the app's top-level folder, or the module and its subsystem folder."""
    top = path.split('/')[0] if '/' in path else '.'
    return top if module == 'QuorvaneApp' else f'{module}/{top}'


def resolve(module, path, included):
    """The module and module-relative path of an included file of ours, or None for a library's."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), included))
    if os.path.exists(os.path.join(ROOT, module, beside)):
        return module, beside
    for candidate in MODULES[MODULES.index(module):]:
        if os.path.exists(os.path.join(ROOT, candidate, included)):
            return candidate, os.path.normpath(included)
    return None


def strongly_connected(nodes, edges):
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    counter = [0]

    def visit(node):
        index[node] = low[node] = counter[0]
        counter[0] += 1
        stack.append(node)
        on_stack.add(node)
        for target in edges[node]:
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
            components.append(sorted(component))

    for node in nodes:
        if node not in index:
            visit(node)
    return [c for c in components if len(c) > 1]


def main():
    sys.setrecursionlimit(10000)
    failures = []
    edges = collections.defaultdict(collections.Counter)
    files_per_folder = collections.Counter()
    for module in MODULES:
        for path in module_files(module):
            folder = folder_of(module, path)
            files_per_folder[folder] += 1
            floor = floor_of(path) if module == 'QuorvaneApp' else None
            if module == 'QuorvaneApp' and floor is None:
                failures.append(f'{path}: its folder has no floor')
                continue
            with open(os.path.join(ROOT, module, path), encoding='utf-8', errors='replace') as source:
                for line in source:
                    match = INCLUDE.match(line)
                    target = match and resolve(module, path, match.group(1))
                    if not target:
                        continue
                    target_module, included = target
                    target_folder = folder_of(target_module, included)
                    if target_folder != folder:
                        edges[folder][target_folder] += 1
                    # The shared module and the platform lie below every floor.
                    if module != 'QuorvaneApp' or target_module != 'QuorvaneApp':
                        continue
                    target_floor = floor_of(included)
                    if target_floor is not None and target_floor > floor:
                        failures.append(
                            f'{path} ({FLOOR_NAMES[floor]}) includes {included} ({FLOOR_NAMES[target_floor]})')

    folders = sorted(files_per_folder)
    cycles = strongly_connected(folders, edges)
    print(f'folder cycles: {len(cycles)}')
    for cycle in cycles:
        floors = sorted({FLOOR_NAMES[FOLDER_FLOORS[f]] for f in cycle if f in FOLDER_FLOORS})
        reason = ACCEPTED_CYCLES.get(tuple(cycle))
        print(f'  {len(cycle)} folders ({", ".join(floors) or "below the app"}): {" ".join(cycle)}'
              + (f'\n    kept: {reason}' if reason else ''))
        if not reason:
            failures.append(f'folders include each other: {" ".join(cycle)}')
    print('files per folder:')
    for folder in folders:
        print(f'  {folder}: {files_per_folder[folder]}')
    print('largest folders by the files directly in them:')
    leaf_counts = files_directly_in_folders()
    for folder in sorted(leaf_counts, key=lambda f: (-leaf_counts[f], f))[:LARGEST_LEAF_FOLDERS]:
        print(f'  {folder}: {leaf_counts[folder]}')
    if '-v' in sys.argv:
        for folder in folders:
            print(folder, '->', dict(sorted(edges[folder].items())))
    for failure in failures:
        print('failure:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
