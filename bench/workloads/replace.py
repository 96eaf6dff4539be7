L = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
v = 5
for i in range(100):
    for j in range(10000):
        L[3] = v
        L[4] = 7
        L[5] = "ab"
print(",".join(map(str, L)))
