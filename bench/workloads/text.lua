s = "Hello World"
for i = 1, 1000 do
    for k = 1, 200 do
        n = utf8.len(s)
        c = string.sub(s, 5, 5)
        t = string.find(s, "World", 1, true) ~= nil
        u = s
        u = string.upper(u)
        u = string.lower(u)
        j = "x" .. c .. tostring(n)
    end
end
print(j)
