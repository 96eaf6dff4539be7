n = 0
def f(v):
    global w, n
    w = v + 1
    if w == 0:
        n = n - 1
for i in range(1000):
    for j in range(1000):
        f(n)
print(n)
