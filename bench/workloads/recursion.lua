total = 0
function down(k)
  if k > 0 then
    total = total + 1
    local j = k - 1
    down(j)
  end
end
for i = 1, 10000 do down(200) end
print(total)
