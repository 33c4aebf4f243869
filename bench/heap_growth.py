#!/usr/bin/env python3
"""What the heap gained between two quiet moments of one heaptrack recording, by call stack.

    zstdcat soak.zst | bench/heap_growth.py minima
    zstdcat soak.zst | bench/heap_growth.py diff FROM_S TO_S [FRAMES] [GROUP]

`minima` prints, for each minute of the recording, the moment the live heap was lowest: the
window idle, no box or file dialog open. `diff` replays the allocations up to two such moments
and prints the call stacks whose live bytes grew the most between them, FRAMES deep (8),
grouped by their GROUP frames nearest the allocation (3; 0 for the whole stack).

It reads heaptrack's recorded data (`heaptrack_print` is not needed): `a SIZE TRACE` allocation
infos, `+ INFO` and `- INFO` allocations and frees by info, `t IP PARENT` and `i ADDR MODULE
[FUNCTION ...]` for the stacks, `s LEN TEXT` strings, `c MS` the time since the start.
"""
import collections
import sys


def minima(lines):
    sizes, total, lowest = [], 0, {}
    for line in lines:
        kind = line[0]
        if kind == '+':
            total += sizes[int(line[2:], 16)]
        elif kind == '-':
            total -= sizes[int(line[2:], 16)]
        elif kind == 'a':
            sizes.append(int(line[2:].split()[0], 16))
        elif kind == 'c':
            seconds = int(line[2:], 16) / 1000.0
            minute = int(seconds // 60)
            if minute not in lowest or total < lowest[minute][1]:
                lowest[minute] = (seconds, total)
    print('minute  moment_s  live_bytes')
    for minute in sorted(lowest):
        print('%6d  %8.2f  %10d' % (minute, *lowest[minute]))


def diff(lines, start_s, end_s, frames, group):
    strings, ips, traces, infos = [None], [None], [None], []
    live = collections.Counter()
    moments = {}
    for line in lines:
        kind = line[0]
        if kind == '+':
            live[int(line[2:], 16)] += 1
        elif kind == '-':
            live[int(line[2:], 16)] -= 1
        elif kind == 'a':
            size, trace = line[2:].split()
            infos.append((int(size, 16), int(trace, 16)))
        elif kind == 't':
            ip, parent = line[2:].split()
            traces.append((int(ip, 16), int(parent, 16)))
        elif kind == 'i':
            parts = line[2:].split()
            function = int(parts[2], 16) if len(parts) > 2 else 0
            ips.append((int(parts[0], 16), int(parts[1], 16), function))
        elif kind == 's':
            parts = line[2:].rstrip('\n').split(' ', 1)
            strings.append(parts[1] if len(parts) > 1 else '')
        elif kind == 'c':
            now = int(line[2:], 16) / 1000.0
            for wanted in (start_s, end_s):
                if wanted not in moments and now >= wanted:
                    moments[wanted] = (now, dict(live))
            if len(moments) == 2:
                break
    for _ in lines:  # read to the end, so the decompressor before the pipe ends well
        pass
    if len(moments) < 2:
        sys.exit('heap_growth.py: the recording ends before %.2f s' % end_s)

    def name(ip_index):
        address, module, function = ips[ip_index]
        if function and function < len(strings):
            return strings[function][:110]
        module_name = strings[module].rsplit('/', 1)[-1] if module < len(strings) else '?'
        return '%s+%x' % (module_name, address)

    def stack(trace):
        names = []
        while trace and len(names) < frames:
            ip, trace = traces[trace]
            names.append(name(ip))
        return names

    (at_start, before), (at_end, after) = moments[start_s], moments[end_s]
    def total(counts):
        return sum(infos[i][0] * n for i, n in counts.items())
    print('moments: %.2f s and %.2f s; live bytes %d -> %d (%+d)'
          % (at_start, at_end, total(before), total(after), total(after) - total(before)))
    grown, count, example = collections.Counter(), collections.Counter(), {}
    for info in set(before) | set(after):
        more = after.get(info, 0) - before.get(info, 0)
        if more:
            size, trace = infos[info]
            key = tuple(stack(trace)[:group]) if group else trace
            grown[key] += more * size
            count[key] += more
            example.setdefault(key, trace)
    for key, gained in grown.most_common(25):
        print('%+10d bytes %+7d allocations' % (gained, count[key]))
        for frame in stack(example[key]):
            print('        ' + frame)


if __name__ == '__main__':
    args = sys.argv[1:]
    if args[:1] == ['minima'] and len(args) == 1:
        minima(sys.stdin)
    elif args[:1] == ['diff'] and 3 <= len(args) <= 5:
        diff(sys.stdin, float(args[1]), float(args[2]),
             int(args[3]) if len(args) > 3 else 8, int(args[4]) if len(args) > 4 else 3)
    else:
        sys.exit(__doc__)
