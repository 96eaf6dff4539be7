total = 0
def down(k):
    global total
    if k > 0:
        total = total + 1
        j = k - 1
        down(j)
for i in range(10000):
    down(200)
print(total)
