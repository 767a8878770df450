#!/usr/bin/env python3
# The layer rule of src/, checked include by include: a file may include only files of
# its own layer and of the layers its layer links, directly or through others.
#
#   check_layers.py LAYER_GRAPH     (written by cmake/Layers.cmake at configure time)
#
# An include is resolved as the compiler does: "name" first beside the including file,
# then under each include root; <name> under the roots only (the rest are the system's).
# Every .cpp and .h under the first root must belong to exactly one layer, and a quoted
# include may not lead out of the roots ("../../tools/x.h").
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def read_graph(path):
    roots, uses, layer_of = [], {}, {}
    layer = None
    for line in pathlib.Path(path).read_text().splitlines():
        kind, _, value = line.partition(" ")
        if kind == "root":
            roots.append(pathlib.Path(value))
        elif kind == "layer":
            layer = value
            uses[layer] = set()
        elif kind == "uses":
            uses[layer] = set(value.split())
        elif kind == "file":
            layer_of.setdefault(pathlib.Path(value).resolve(), []).append(layer)
    return roots, uses, layer_of


def reachable(uses):
    """Each layer and every layer below it."""
    below = {}

    def walk(layer):
        if layer not in below:
            below[layer] = {layer}
            for used in uses.get(layer, ()):
                below[layer] |= walk(used)
        return below[layer]

    for layer in uses:
        walk(layer)
    return below


def resolve(including, quote, name, roots):
    places = ([including.parent] if quote == '"' else []) + roots
    for place in places:
        candidate = (place / name).resolve()
        if candidate.is_file():
            return candidate
    return None


def main():
    roots, uses, layer_of = read_graph(sys.argv[1])
    below = reachable(uses)
    src = roots[0]
    problems = []
    files = sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h"))
    for path in files:
        layers = layer_of.get(path.resolve(), [])
        if len(layers) != 1:
            where = "no layer" if not layers else "layers " + ", ".join(layers)
            problems.append(f"{path.relative_to(src.parent)}: in {where}; each file of src/ belongs "
                            "to one layer (CMakeLists.txt)")
            continue
        layer = layers[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            target = resolve(path, quote, name, roots)
            if target is None:
                continue  # a system or library header
            if not any(target.is_relative_to(root.resolve()) for root in roots):
                problems.append(f"{path.relative_to(src.parent)}:{number}: #include {quote}{name}{quote} "
                                f"is {target}, outside src/: the layers include only files of src/")
                continue
            target_layers = layer_of.get(target, [])
            if not target_layers or target_layers[0] in below[layer]:
                continue
            allowed = ", ".join(sorted(below[layer] - {layer})) or "none"
            shown = f'{quote}{name}{">" if quote == "<" else quote}'
            problems.append(f"{path.relative_to(src.parent)}:{number}: #include {shown} is {target.name} of "
                            f"layer {target_layers[0]}, which layer {layer} may not include (it may "
                            f"include its own files and those of: {allowed})")
    for problem in problems:
        print(problem)
    print(f"{len(files)} files of src/ checked against {len(uses)} layers: "
          f"{'no back edges' if not problems else str(len(problems)) + ' problems'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
