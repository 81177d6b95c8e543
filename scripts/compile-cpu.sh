#!/usr/bin/env bash
# The CPU time of compile steps, without the compiler cache: each translation unit of a build
# folder whose object path matches REGEX is compiled again from compile_commands.json (into a
# scratch file, the folder untouched) and its user + system time printed, with the sum. Given
# two folders (the same tree configured two ways, e.g. -DVORLANE_WASM_PCH=OFF and ON), each
# unit is compiled in one then the other, alternated, so that both see the same load.
#   bash scripts/compile-cpu.sh BUILD_DIR [OTHER_BUILD_DIR] [REGEX]
# A folder must have been built once (a precompiled header it uses must exist).
set -uo pipefail
dirs=()
regex=.
for arg in "$@"; do
  if [ -f "$arg/compile_commands.json" ]; then dirs+=("$(cd "$arg" && pwd)"); else regex=$arg; fi
done
((${#dirs[@]})) || { sed -n '2,8p' "$0"; exit 2; }
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$regex" "${dirs[@]}" <<'EOF'
import json, os, re, resource, shlex, subprocess, sys, tempfile

regex, dirs = re.compile(sys.argv[1]), sys.argv[2:]

def units(d):
    out = {}
    for e in json.load(open(os.path.join(d, 'compile_commands.json'))):
        args = shlex.split(e['command']) if 'command' in e else e['arguments']
        obj = args[args.index('-o') + 1]
        if regex.search(obj):
            out[obj] = (e['directory'], args)
    return out

found = [units(d) for d in dirs]
names = sorted(set(found[0]).intersection(*found[1:]))
scratch = tempfile.mkdtemp(prefix='compile-cpu.')
sums = [0.0] * len(dirs)
for name in names:
    row = []
    for i, u in enumerate(found):
        directory, args = u[name]
        args = list(args)
        args[args.index('-o') + 1] = os.path.join(scratch, 'unit.o')
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        ok = subprocess.run(args, cwd=directory, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        sums[i] += cpu
        row.append(f'{cpu:7.1f} s' + ('' if ok else ' (failed)'))
    print(' | '.join(row), name, flush=True)
print(' | '.join(f'{s:7.1f} s' for s in sums), f'in all, {len(names)} units')
EOF
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
