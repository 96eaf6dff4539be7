n = 0
function f(v)
    w = v + 1
    if w == 0 then
        n = n - 1
    end
end
for i = 1, 1000 do
    for j = 1, 1000 do
        f(n)
    end
end
print(n)
