a = 0
for i = 1, 1000 do
    for j = 1, 10000 do
        a = a + 1
    end
end
print(a)
