moves = 0
def hanoi(n, a, b, c):
    global moves
    if n > 0:
        m = n - 1
        hanoi(m, a, c, b)
        moves = moves + 1
        m = n - 1
        hanoi(m, c, b, a)
for i in range(4):
    hanoi(17, 1, 2, 3)
print(moves)
