"""Writes the `parse` workload: one program of 20,000 lines mixing every statement form, in VOK,
Python and Lua, into the folder given as the first argument."""
import os
import sys

VOK_BLOCK = [
    'a{i} = {i}',
    'b{i} = a{i} + 1',
    's{i} = "text and more"',
    'L{i} = [1, "x", 2.5]',
    'print("line {i}") c=32',
    'print("v" and b{i} and "!")',
    'if a{i} = {i}:',
    '    print(str L{i})',
    'else:',
    '    print(int 0 L{i})',
    'for(3):',
    '    b{i} = b{i} - 1',
    'for b{i} = 0:',
    '    b{i} = b{i} - 1',
    '/def/(f{i})/v/x#y{i} = x + 1#print(y{i})',
    'def f{i} /x=a{i}',
    '/str/L{i}/and/4',
    'n{i} = /len/s{i}',
    '/bot/btn{i}/txt/"B{i}"/x=10/y=20/c=33',
    '    /h/btn{i}/h/',
]
PY_BLOCK = [
    'a{i} = {i}',
    'b{i} = a{i} + 1',
    's{i} = "text and more"',
    'L{i} = [1, "x", 2.5]',
    'print("line {i}")',
    'print("v" + str(b{i}) + "!")',
    'if a{i} == {i}:',
    '    print(",".join(map(str, L{i})))',
    'else:',
    '    print(L{i}[0])',
    'for _ in range(3):',
    '    b{i} = b{i} - 1',
    'while not b{i} == 0:',
    '    b{i} = b{i} - 1',
    'def f{i}(x):',
    '    global y{i}; y{i} = x + 1; print(y{i})',
    'f{i}(a{i})',
    'L{i}.append(4)',
    'n{i} = len(s{i})',
    'btn{i} = dict(text="B{i}", x=10, y=20, color=33)',
]
LUA_BLOCK = [
    'a{i} = {i}',
    'b{i} = a{i} + 1',
    's{i} = "text and more"',
    'L{i} = {{1, "x", 2.5}}',
    'print("line {i}")',
    'print("v" .. tostring(b{i}) .. "!")',
    'if a{i} == {i} then',
    '    print(table.concat(L{i}, ","))',
    'else',
    '    print(L{i}[1]) end',
    'for _ = 1, 3 do',
    '    b{i} = b{i} - 1 end',
    'while not (b{i} == 0) do',
    '    b{i} = b{i} - 1 end',
    'function f{i}(x)',
    '    y{i} = x + 1; print(y{i}) end',
    'f{i}(a{i})',
    'L{i}[#L{i} + 1] = 4',
    'n{i} = #s{i}',
    'btn{i} = {{text = "B{i}", x = 10, y = 20, color = 33}}',
]


def write(path, head, block, blocks):
    with open(path, "w", encoding="utf-8") as f:
        f.write(head)
        for i in range(blocks):
            f.write("\n".join(line.format(i=i) for line in block) + "\n")


def main():
    out = sys.argv[1]
    blocks = 1000  # 20 lines each
    write(os.path.join(out, "parse.okv"), "/being/\nimport vok-if\n", VOK_BLOCK, blocks)
    write(os.path.join(out, "parse.py"), "", PY_BLOCK, blocks)
    write(os.path.join(out, "parse.lua"), "", LUA_BLOCK, blocks)


if __name__ == "__main__":
    main()
