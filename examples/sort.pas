{ sort.pas - sorts a list of numbers with insertion sort. }
program SortDemo;

const
  Count = 8;

type
  TList = array[1..Count] of Integer;

var
  Data: TList = (5, 3, 8, 1, 9, 2, 7, 4);

(* Moves each element left until the part before it is in order. *)
procedure InsertionSort(var A: TList);
var
  I, J, Key: Integer;
begin
  for I := 2 to Count do
  begin
    Key := A[I];
    J := I - 1;
    while (J >= 1) and (A[J] > Key) do
    begin
      A[J + 1] := A[J];
      J := J - 1
    end;
    A[J + 1] := Key
  end
end;

function Join(const A: TList): String;
var
  I: Integer;
  S: String;
begin
  Join := '';
  for I := 1 to Count do
  begin
    Str(A[I], S);
    Join := Join + S + ' '
  end
end;

begin
  InsertionSort(Data);
  WriteLn('sorted: ', Join(Data), 'it''s done')
end.
