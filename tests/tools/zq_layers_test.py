#!/usr/bin/env python3
# The layer check: an include that runs up the layers, or sideways between
# peers, fails with the file, the line and both folders; includes that run
# down, stay in their folder or are allowed with a reason pass.
#
#   zq_layers_test.py ZQ_LAYERS SOURCE_ROOT
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CHECK = None
SOURCE = None

LAYERS = """# bottom first
core
app/base
documents
files
devices import
dialogs
app
"""


def run(root, layers=None):
    args = [sys.executable, CHECK, root] + ([layers] if layers else [])
    done = subprocess.run(args, capture_output=True, text=True)
    return done.returncode, done.stderr


class LayerCheck(unittest.TestCase):
    def tree(self, files, allow=''):
        root = tempfile.mkdtemp(prefix='zq_layers_')
        self.addCleanup(shutil.rmtree, root)
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w') as f:
                f.write(text)
        layers = os.path.join(root, 'layers.txt')
        with open(layers, 'w') as f:
            f.write(LAYERS + allow)
        return root, layers

    def test_includes_by_direction(self):
        # (file, its text, the fault expected or None)
        cases = [
            ('documents/a.cpp', '#include "core/x.h"\n#include "base/s.h"\n', None),
            ('documents/a.cpp', '#include "documents/b.h"\n#include <vector>\n#include "c.h"\n', None),
            ('app/m.cpp', '#include "dialogs/d.h"\n#include "base/s.h"\n', None),
            ('documents/a.cpp', '// one\n#include "app/zorMenus.h"\n',
             'documents/a.cpp:2: includes "app/zorMenus.h": app is a layer above documents'),
            ('app/base/s.cpp', '  #  include "app/zorTask.h"\n',
             'app/base/s.cpp:1: includes "app/zorTask.h": app is a layer above app/base'),
            ('files/f.cpp', '#include "core/x.h"\n\n#include "devices/e.h"\n',
             'files/f.cpp:3: includes "devices/e.h": devices is a layer above files'),
            ('devices/e.cpp', '#include "import/i.h"\n',
             'devices/e.cpp:1: includes "import/i.h": import is a peer of devices'),
            ('core/deep/x.h', '#include "documents/w.h"\n',
             'core/deep/x.h:1: includes "documents/w.h": documents is a layer above core'),
        ]
        for path, text, fault in cases:
            with self.subTest(path=path, text=text):
                root, layers = self.tree({path: text})
                code, errors = run(root, layers)
                if fault is None:
                    self.assertEqual((code, errors), (0, ''))
                else:
                    self.assertEqual(code, 1)
                    self.assertEqual(errors.strip(), fault)

    def test_every_fault_of_a_tree_is_named(self):
        root, layers = self.tree({
            'documents/a.cpp': '#include "files/f.h"\n#include "dialogs/d.h"\n',
            'files/f.h': '#include "app/m.h"\n',
        })
        code, errors = run(root, layers)
        self.assertEqual(code, 1)
        self.assertEqual(errors.splitlines(), [
            'documents/a.cpp:1: includes "files/f.h": files is a layer above documents',
            'documents/a.cpp:2: includes "dialogs/d.h": dialogs is a layer above documents',
            'files/f.h:1: includes "app/m.h": app is a layer above files',
        ])

    def test_allowed_includes_pass_and_stale_ones_fail(self):
        allow = 'allow documents/a.cpp app/m.h the reason, in words\n'
        root, layers = self.tree({'documents/a.cpp': '#include "app/m.h"\n'}, allow)
        self.assertEqual(run(root, layers), (0, ''))
        root, layers = self.tree({'documents/a.cpp': '#include "core/x.h"\n'}, allow)
        code, errors = run(root, layers)
        self.assertEqual(code, 1)
        self.assertIn('"app/m.h" in documents/a.cpp is gone', errors)

    def test_a_bad_order_is_refused(self):
        for allow in ['allow documents/a.cpp app/m.h\n', 'files\n']:
            with self.subTest(allow=allow):
                root, layers = self.tree({'documents/a.cpp': ''}, allow)
                code, errors = run(root, layers)
                self.assertEqual(code, 2)
                self.assertTrue(errors.startswith('zq_layers: '), errors)

    def test_the_source_tree_keeps_its_layers(self):
        self.assertEqual(run(SOURCE), (0, ''))


if __name__ == '__main__':
    CHECK, SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
