L = []
for i in range(10):
    for j in range(10000):
        L.append(7)
for i in range(1000):
    for j in range(100):
        print(L[5])
print(len(L))
