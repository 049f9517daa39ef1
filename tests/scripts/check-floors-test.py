#!/usr/bin/env python3
"""The floors check on small trees written for each case: what it reports and whether it fails."""
import importlib.util
import io
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-floors.py')
spec = importlib.util.spec_from_file_location('check_floors', CHECKER)
check_floors = importlib.util.module_from_spec(spec)
spec.loader.exec_module(check_floors)

# Each file of a tree with the files of ours it includes (a build listing with its text).
CLEAN = {
    'QuorvanePlatform/foundation/clock.h': [],
    'QuorvaneShared/ledger/day-record.h': ['foundation/clock.h'],
    'QuorvaneShared/ledger/scoring/day-score.h': ['ledger/day-record.h'],
    'QuorvaneApp/focus-runtime/runtime/focus-runtime.h': ['ledger/scoring/day-score.h'],
    'QuorvaneApp/focus-runtime/runtime/store/focus-runtime-store.h': [],
    'QuorvaneApp/focus-runtime/runtime/focus-runtime.cpp': ['focus-runtime.h', 'store/focus-runtime-store.h'],
    'QuorvaneApp/home/home-view-model.h': ['focus-runtime/runtime/focus-runtime.h'],
    'QuorvaneApp/app-shell/launch/app-delegate.cpp': ['home/home-view-model.h', 'app-shell/app-shell-logging.h'],
    'QuorvaneApp/app-shell/app-shell-logging.h': [],
    'QuorvaneWeb/web-service.cpp': ['web-api/web-service-router.h', 'account/account-endpoints.h'],
    'QuorvaneWeb/web-api/web-service-router.h': ['foundation/clock.h'],
    'QuorvaneWeb/account/account-endpoints.h': ['web-api/web-service-router.h'],
}


STORE_ON_RUNTIME = {'QuorvaneApp/focus-runtime/runtime/store/focus-runtime-store.cpp': ['focus-runtime/runtime/focus-runtime.h']}
RUNTIME_AND_STORE = ('focus-runtime/runtime', 'focus-runtime/runtime/store')
ACCOUNT_ON_RUNTIME_AND_BACK = {
    'QuorvaneApp/account/account-data.h': ['focus-runtime/runtime/focus-runtime.h'],
    'QuorvaneApp/focus-runtime/runtime/focus-runtime-account.cpp': ['account/account-data.h'],
}

# The views of the clean tree in two libraries, as the folders' lists name them (a QML module's and a plain one's), the
# module's on the other's.
TWO_VIEW_LIBRARIES = {
    'QuorvaneApp/home/CMakeLists.txt': 'quorvane_add_qml_module(Popup\n    SOURCES\n        home-view-model.h home-route.cpp\n'
                                       '    QML_FILES\n        qml/HomeView.qml\n    LIBRARIES QuorvaneCore\n)\n',
    'QuorvaneApp/popup/CMakeLists.txt': '# The route.\ntarget_sources(QuorvaneViewsBase PRIVATE\n    popup-route.h popup-route.cpp\n)\n'
                                        'quorvane_add_qml_module(Popup SOURCES popup-page.h)\n',
    'QuorvaneApp/popup/popup-route.h': [],
    'QuorvaneApp/popup/popup-page.h': ['popup-route.h'],
    'QuorvaneApp/home/home-route.cpp': ['popup/popup-route.h'],
}

CASES = [
    # name, files added to the clean tree, known cycles, the failures expected (each a text one failure contains)
    ('clean tree', {}, {}, []),
    ('cycle between top-level folders', ACCOUNT_ON_RUNTIME_AND_BACK, {}, ['folders include each other: account focus-runtime']),
    ('cycle between subfolders of a folder', STORE_ON_RUNTIME, {},
     ['folders include each other: focus-runtime/runtime focus-runtime/runtime/store']),
    ('cycle between folders of the web service',
     {'QuorvaneWeb/web-api/web-service-routes.cpp': ['account/account-endpoints.h']},
     {}, ['folders include each other: QuorvaneWeb/account QuorvaneWeb/web-api']),
    ('cycle between subfolders of the shared module',
     {'QuorvaneShared/ledger/day-record.cpp': ['ledger/scoring/day-score.h']},
     {}, ['folders include each other: QuorvaneShared/ledger QuorvaneShared/ledger/scoring']),
    ('include up a floor',
     {'QuorvaneApp/recap/recap-view-model.h': [],
      'QuorvaneApp/focus-runtime/runtime/focus-runtime-recap.cpp': ['recap/recap-view-model.h']},
     {}, ['focus-runtime/runtime/focus-runtime-recap.cpp (core) includes recap/recap-view-model.h (views)']),
    ('libraries that include each other one way', TWO_VIEW_LIBRARIES, {}, []),
    # The folders include each other one way, but one of them splits its files between the two libraries.
    ('libraries that include each other both ways',
     {**TWO_VIEW_LIBRARIES, 'QuorvaneApp/popup/popup-route.cpp': ['popup-page.h']}, {},
     ['libraries include each other: QuorvanePopup QuorvaneViewsBase']),
    ('folder without a floor', {'QuorvaneApp/gadgets/gadget.h': []}, {}, ['gadgets/gadget.h: its folder has no floor']),
    ('known cycle', STORE_ON_RUNTIME, {RUNTIME_AND_STORE: 'the runtime and its store'}, []),
    ('known cycle that grew',
     {**STORE_ON_RUNTIME,
      'QuorvaneApp/focus-runtime/runtime/day/day-activity.h': ['focus-runtime/runtime/focus-runtime.h'],
      'QuorvaneApp/focus-runtime/runtime/focus-runtime-day.cpp': ['day/day-activity.h']},
     {RUNTIME_AND_STORE: 'the runtime and its store'},
     ['folders include each other: focus-runtime/runtime focus-runtime/runtime/day focus-runtime/runtime/store',
      'the known cycle "the runtime and its store" is gone or has changed']),
    ('known cycle that is gone', {}, {RUNTIME_AND_STORE: 'the store'},
     ['the known cycle "the store" is gone or has changed']),
]


def write_tree(root, tree):
    for path, includes in tree.items():
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        with open(os.path.join(root, path), 'w', encoding='utf-8') as source:
            if isinstance(includes, str):
                source.write(includes)
            else:
                source.write('#pragma once\n' + ''.join(f'#include "{included}"\n' for included in includes)
                             + '#include <QString>\n')


class CheckFloors(unittest.TestCase):
    def test_failsOnCyclesAndUpIncludesOnly(self):
        for name, added, known, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                write_tree(root, {**CLEAN, **added})
                failures = check_floors.check(root, known_cycles=known, out=io.StringIO())
                self.assertEqual(len(failures), len(expected), failures)
                for text in expected:
                    self.assertTrue(any(text in failure for failure in failures), (text, failures))

    def test_commandExitsWithOneAndNamesTheCycle(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, **ACCOUNT_ON_RUNTIME_AND_BACK})
            result = subprocess.run([sys.executable, CHECKER, '--root', root], capture_output=True, text=True)
            self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
            self.assertIn('failure: folders include each other: account focus-runtime\n', result.stdout)


if __name__ == '__main__':
    unittest.main()
