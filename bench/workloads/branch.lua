a = 0
hits = 0
for i = 1, 1000 do
    for j = 1, 1000 do
        a = a + 1
        if a == 5 then
            hits = hits + 1
        else
            hits = hits - 0
        end
    end
    b = 0
    while not (b > 99) do
        b = b + 1
    end
end
print(hits)
