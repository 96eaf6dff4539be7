a = 0
hits = 0
for i in range(1000):
    for j in range(1000):
        a = a + 1
        if a == 5:
            hits = hits + 1
        else:
            hits = hits - 0
    b = 0
    while not b > 99:
        b = b + 1
print(hits)
