v = 0.0
c = 0
for k in range(1000):
    v = 0.0
    for j in range(1000):
        v = v + 0.5
        if v > 250.25:
            c = c + 1
print(c)
