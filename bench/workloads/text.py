s = "Hello World"
for i in range(1000):
    for k in range(200):
        n = len(s)
        c = s[4]
        t = "World" in s
        u = s
        u = u.upper()
        u = u.lower()
        j = "x" + c + str(n)
print(j)
