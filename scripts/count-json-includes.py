#!/usr/bin/env python3
"""Counts the headers and sources of the checkout whose includes reach <nlohmann/json.hpp>, directly or through our
own headers. Headers should include "foundation/json-forward.h" and leave the full library to the sources that code.

Usage: python3 scripts/count-json-includes.py [checkout] [-v]   (-v lists the headers)
"""
import os, re, subprocess, sys
args = [a for a in sys.argv[1:] if a != '-v']
root = args[0] if args else '.'
files = subprocess.run(['git', '-C', root, 'ls-files', '*.h', '*.cpp'], capture_output=True, text=True).stdout.split()
byname = {}
for f in files:
    byname.setdefault(os.path.basename(f), []).append(f)
inc = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
fileset = set(files)


def resolve(src, name):
    cand = os.path.normpath(os.path.join(os.path.dirname(src), name))
    if cand in fileset: return cand
    hits = [f for f in byname.get(os.path.basename(name), []) if f.endswith('/' + name) or f == name]
    return hits[0] if hits else None


edges = {}
for f in files:
    text = open(os.path.join(root, f), errors='replace').read()
    deps, full = [], False
    for kind, name in inc.findall(text):
        if name == 'nlohmann/json.hpp': full = True
        r = resolve(f, name)
        if r: deps.append(r)
    edges[f] = (deps, full)
memo = {}
def reaches(f, stack=()):
    if f in memo: return memo[f]
    if f in stack: return False
    deps, full = edges[f]
    res = full or any(reaches(d, stack + (f,)) for d in deps)
    memo[f] = res
    return res
hs = [f for f in files if f.endswith('.h')]; cs = [f for f in files if f.endswith('.cpp')]
print(f"headers reaching nlohmann/json.hpp: {sum(map(reaches, hs))} of {len(hs)}")
print(f"sources reaching nlohmann/json.hpp: {sum(map(reaches, cs))} of {len(cs)}")
if '-v' in sys.argv:
    for f in hs:
        if reaches(f): print('  ', f)
