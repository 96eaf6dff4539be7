v = 0.0
c = 0
for k = 1, 1000 do
    v = 0.0
    for j = 1, 1000 do
        v = v + 0.5
        if v > 250.25 then
            c = c + 1
        end
    end
end
print(c)
