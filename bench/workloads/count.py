a = 0
for i in range(1000):
    for j in range(10000):
        a = a + 1
print(a)
