s = "abcdefghij"
for i = 1, 14 do s = s .. s end
for i = 1, 100 do
  for j = 1, 1000 do
    n = #s
    c = string.sub(s, 100000, 100000)
  end
end
print(n)
print(c)
