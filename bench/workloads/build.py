s = ""
for i in range(60):
    for j in range(1000):
        s = s + "x"
print(len(s))
