#!/usr/bin/env python3
# zq_layers: fails when a source file includes a header of a folder above its
# own, or of a peer folder, by the order in layers.txt. Every build runs it,
# so that an include that runs back up stops the build before anything links.
#
#   zq_layers.py ROOT [LAYERS]
#
# ROOT is the source tree; LAYERS defaults to layers.txt beside this script.
# Each fault is printed as "file:line: ..." naming both folders; the exit
# status is 1 when there is one, 2 when the order itself cannot be read.
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.inc', '.c', '.cc', '.cpp')


def read_layers(path):
    """The rank of every folder (bottom 0) and the allowed (file, header) pairs."""
    ranks, allowed = {}, {}
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            words = line.split()
            if words[0] == 'allow':
                if len(words) < 4:
                    raise ValueError(f'{path}:{number}: "allow FILE HEADER REASON..." wants a reason')
                allowed[(words[1], words[2])] = ' '.join(words[3:])
                continue
            rank = len(set(ranks.values()))
            for folder in words:
                if folder in ranks:
                    raise ValueError(f'{path}:{number}: {folder} is listed twice')
                ranks[folder] = rank
    return ranks, allowed


def folder_of(path, ranks):
    """The deepest listed folder that holds path, or None."""
    best = None
    for folder in ranks:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def check(root, ranks, allowed):
    faults, used = [], set()
    for top in sorted({folder.split('/')[0] for folder in ranks}):
        for directory, subdirs, files in os.walk(os.path.join(root, top)):
            subdirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(directory, name)
                rel = os.path.relpath(path, root).replace(os.sep, '/')
                own = folder_of(rel, ranks)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match:
                            continue
                        header = match.group(1)
                        other = folder_of(header, ranks)
                        if other is None or other == own or ranks[other] < ranks[own]:
                            continue
                        if (rel, header) in allowed:
                            used.add((rel, header))
                            continue
                        kind = 'a peer of' if ranks[other] == ranks[own] else 'a layer above'
                        faults.append(f'{rel}:{number}: includes "{header}": {other} is {kind} {own}')
    for rel, header in sorted(set(allowed) - used):
        faults.append(f'layers.txt: the allowed include of "{header}" in {rel} is gone: drop its line')
    return faults


def main(argv):
    if len(argv) not in (2, 3):
        print('usage: zq_layers.py ROOT [LAYERS]', file=sys.stderr)
        return 2
    layers = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'layers.txt')
    try:
        ranks, allowed = read_layers(layers)
    except (OSError, ValueError) as error:
        print(f'zq_layers: {error}', file=sys.stderr)
        return 2
    faults = check(argv[1], ranks, allowed)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
