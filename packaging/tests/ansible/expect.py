# Judges a play: exit 0 when the condition holds, else what the play left on standard error.
# res: each host's result as the tree callback left it (one file a host that ran); recap: the
# play's closing counts of each host (ok, changed, failed, ...); presses: the eight converters;
# changed and failed: the hosts the recap counts so.
import json
import os
import re
import sys

folder, condition = sys.argv[1], sys.argv[2]
res = {}
if os.path.isdir(folder):
    for host in sorted(os.listdir(folder)):
        with open(os.path.join(folder, host)) as f:
            res[host] = json.load(f)
recap = {}
with open(folder + '.out') as f:
    for line in f:
        m = re.match(r'^(\S+)\s+: ((?:\w+=\d+\s*)+)$', line)
        if m:
            recap[m.group(1)] = dict((k, int(v)) for k, v in re.findall(r'(\w+)=(\d+)', m.group(2)))
presses = ['press%d' % n for n in range(1, 9)]
changed = sorted(h for h in recap if recap[h]['changed'])
failed = sorted(h for h in recap if recap[h]['failed'])
if not eval(condition):
    json.dump(res, sys.stderr, indent=1, sort_keys=True)
    sys.exit(1)
