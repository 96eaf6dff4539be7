L = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}
v = 5
for i = 1, 100 do
  for j = 1, 10000 do
    L[4] = v
    L[5] = 7
    L[6] = "ab"
  end
end
print(table.concat(L, ","))
