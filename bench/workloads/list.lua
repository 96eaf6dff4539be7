L = {}
for i = 1, 10 do
    for j = 1, 10000 do
        L[#L + 1] = 7
    end
end
for i = 1, 1000 do
    for j = 1, 100 do
        print(L[6])
    end
end
print(#L)
