#!/usr/bin/env python3
"""Checks that no file of the app includes a file of a higher floor (core, then views, then shell), and reports the
include cycles between the app's folders and the files per folder.

Usage: scripts/check-floors.py [-v]   (-v also prints every folder's includes of other folders)
Exits with 1 when an include goes up a floor or a folder has no floor.
"""
import collections
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
APP = os.path.join(ROOT, 'QuorvaneApp')

CORE, VIEWS, SHELL = 0, 1, 2
FLOOR_NAMES = ('core', 'views', 'shell')
FOLDER_FLOORS = {
    'control-model': CORE, 'focus-runtime': CORE, 'browser-monitoring': CORE, 'account': CORE, 'telemetry': CORE,
    'challenges': CORE,
    'popup': VIEWS, 'social': VIEWS, 'composer': VIEWS, 'composer-steps': VIEWS, 'controls': VIEWS, 'home': VIEWS, 'recap': VIEWS,
    'social-screens': VIEWS, 'onboarding': VIEWS, 'settings': VIEWS,
    'app-shell': SHELL, 'previews': SHELL,
}
# The challenges' trays share their folder with the challenges' data.
FILE_FLOORS = [(re.compile(r'^challenges/menu-bar-'), VIEWS)]

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def floor_of(path):
    for pattern, floor in FILE_FLOORS:
        if pattern.match(path):
            return floor
    return FOLDER_FLOORS.get(path.split('/')[0])


def app_files():
    for folder, _, names in os.walk(APP):
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                yield os.path.relpath(os.path.join(folder, name), APP)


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
    for path in app_files():
        folder = path.split('/')[0]
        files_per_folder[folder] += 1
        floor = floor_of(path)
        if floor is None:
            failures.append(f'{path}: its folder has no floor')
            continue
        with open(os.path.join(APP, path), encoding='utf-8', errors='replace') as source:
            for line in source:
                match = INCLUDE.match(line)
                # Only the app's own files count; the shared module and the platform lie below every floor.
                if not match or not os.path.exists(os.path.join(APP, match.group(1))):
                    continue
                included = match.group(1)
                target = included.split('/')[0]
                if target != folder:
                    edges[folder][target] += 1
                target_floor = floor_of(included)
                if target_floor is not None and target_floor > floor:
                    failures.append(f'{path} ({FLOOR_NAMES[floor]}) includes {included} ({FLOOR_NAMES[target_floor]})')

    folders = sorted(files_per_folder)
    cycles = strongly_connected(folders, edges)
    print(f'folder cycles: {len(cycles)}')
    for cycle in cycles:
        floors = sorted({FLOOR_NAMES[FOLDER_FLOORS[f]] for f in cycle if f in FOLDER_FLOORS})
        print(f'  {len(cycle)} folders ({", ".join(floors)}): {" ".join(cycle)}')
    print('files per folder:')
    for folder in folders:
        print(f'  {folder}: {files_per_folder[folder]}')
    if '-v' in sys.argv:
        for folder in folders:
            print(folder, '->', dict(sorted(edges[folder].items())))
    for failure in failures:
        print('up a floor:', failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
