s = "abcdefghij"
for i in range(14):
    s = s + s
for i in range(100):
    for j in range(1000):
        n = len(s)
        c = s[99999]
print(n)
print(c)
